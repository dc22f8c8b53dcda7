#include "platform/services/BadCopies.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace iron {

namespace {

namespace fs = std::filesystem;

bool Fail(std::string* error, const std::string& step, const fs::path& path,
          const std::error_code& ec) {
  if (error) *error = step + " '" + path.string() + "': " + ec.message();
  return false;
}

bool IsFree(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// Empties the place of the copy of `age`, moving what is there to the next older place.
bool MakeRoom(const fs::path& file, int age, std::string* error) {
  const fs::path place = BadCopyPath(file, age);
  if (IsFree(place)) return true;
  std::error_code ec;
  if (age + 1 >= kKeptBadCopies) {
    // fs::remove takes a directory only when it is empty.
    fs::remove(place, ec);
    return !ec || Fail(error, "can't drop the oldest copy", place, ec);
  }
  if (!MakeRoom(file, age + 1, error)) return false;
  fs::rename(place, BadCopyPath(file, age + 1), ec);
  return !ec || Fail(error, "can't move the older copy", place, ec);
}

}  // namespace

fs::path BadCopyPath(const fs::path& file, int age) {
  fs::path copy = file;
  copy += ".bad";
  if (age > 0) copy += "." + std::to_string(age);
  return copy;
}

bool KeepBadCopy(const fs::path& file, std::string* error) {
  if (!MakeRoom(file, 0, error)) return false;
  const fs::path copy = BadCopyPath(file);
  // Checked again: rename would replace a file that appeared in the place meanwhile.
  if (!IsFree(copy)) {
    return Fail(error, "can't keep a copy as", copy, std::make_error_code(std::errc::file_exists));
  }
  std::error_code ec;
  fs::rename(file, copy, ec);
  return !ec || Fail(error, "can't move it to", copy, ec);
}

}  // namespace iron

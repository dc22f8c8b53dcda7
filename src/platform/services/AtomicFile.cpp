#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/services/Debug.h"

namespace iron {

namespace {

std::string Describe(std::string_view step, const std::filesystem::path& path, int err) {
  std::string text(step);
  text += " '";
  text += path.string();
  text += "': ";
  text += std::strerror(err);
  return text;
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Unique within the process (counter) and across processes (pid), so two writers never share one.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::string name = path.filename().string();
  name += ".tmp.";
  name += std::to_string(::getpid());
  name += '.';
  name += std::to_string(counter.fetch_add(1));
  return path.parent_path() / name;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Debug::LogWarning(Describe("WriteFileAtomically: can't open directory", dir, errno));
    return;
  }
  // The file is already in place; a directory that can't be synced only weakens crash safety.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    Debug::LogWarning(Describe("WriteFileAtomically: can't sync directory", dir, errno));
  }
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         std::string* error) {
  if (path.empty() || !path.has_filename()) {
    return Fail(error, "WriteFileAtomically: no file name in '" + path.string() + "'");
  }
  const std::filesystem::path temp = TempPathFor(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, Describe("can't create", temp, errno));

  auto abandon = [&](std::string_view step, int err) {
    ::unlink(temp.c_str());
    return Fail(error, Describe(step, temp, err));
  };
  if (!WriteAll(fd, data)) {
    const int err = errno;
    ::close(fd);
    return abandon("can't write", err);
  }
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return abandon("can't sync", err);
  }
  // close can report a deferred write error (NFS, quota); the data is not safe if it does.
  if (::close(fd) != 0) return abandon("can't close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, Describe("can't replace", path, err));
  }
  SyncDirectory(path.parent_path());
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string content;
  content.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

}  // namespace iron

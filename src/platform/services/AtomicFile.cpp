/*
 * Replaces a file by writing a sibling temporary file, syncing it and renaming it over the target,
 * so that a crash leaves either the old content or the new. Reading loads a regular file through
 * one descriptor under a size limit. A temporary file's name carries its writer's process id,
 * which the cleanup parses back to tell abandoned files from those of a running process, so both
 * sides must agree on that format. Failures come back as false or nullopt with an optional
 * message, while a failed directory sync is only logged.
 */
#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/services/Debug.h"

namespace iron {

namespace {

// `err` is an argument because errno may change before the text is built, for example in a close
// or unlink.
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

std::string TempPrefixFor(const std::filesystem::path& path) {
  return path.filename().string() + ".tmp.";
}

// Unique within the process (counter) and across processes (pid), so two writers never share one.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::string name = TempPrefixFor(path);
  name += std::to_string(::getpid());
  name += '.';
  name += std::to_string(counter.fetch_add(1));
  // Staying in the same directory keeps both names on one file system, which rename requires. For
  // a.sav, process 812 and its first write, the name is a.sav.tmp.812.0.
  return path.parent_path() / name;
}

// write may take only part of the data, so the rest is offered again until none is left. On false,
// errno still holds the cause for the caller.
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
  // A bare file name has an empty parent path, which stands for the current directory.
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

std::optional<std::string> Unreadable(std::string* problem, std::string why) {
  if (problem) *problem = std::move(why);
  return std::nullopt;
}

// The process id in "<pid>.<n>", the part of a temporary file's name after its prefix.
std::optional<pid_t> WriterOf(std::string_view rest) {
  const std::size_t dot = rest.find('.');
  // "812.3" passes, while ".3", "812" and "812." each lack one of the two parts.
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == rest.size()) return std::nullopt;
  const std::string_view pid = rest.substr(0, dot);
  const std::string_view counter = rest.substr(dot + 1);
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(pid) || !digits(counter)) return std::nullopt;
  pid_t value = 0;
  const auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
  // Zero must not get through, as kill with pid 0 addresses the caller's whole process group. A
  // number too large for pid_t is reported in `ec`.
  if (ec != std::errc{} || end != pid.data() + pid.size() || value <= 0) return std::nullopt;
  return value;
}

bool IsOtherRunningProcess(pid_t pid) {
  if (pid == ::getpid()) return false;
  // EPERM: it runs, under another user.
  return ::kill(pid, 0) == 0 || errno == EPERM;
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

  // Expects the descriptor to be closed already and takes a saved errno, since close and unlink
  // can overwrite it.
  auto abandon = [&](std::string_view step, int err) {
    ::unlink(temp.c_str());
    return Fail(error, Describe(step, temp, err));
  };
  if (!WriteAll(fd, data)) {
    const int err = errno;
    ::close(fd);
    return abandon("can't write", err);
  }
  // The content has to reach the disk before the rename; otherwise a crash could leave the final
  // name on an incomplete file.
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

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string* problem) {
  // Non-blocking, so that opening a pipe returns at once; the type is checked before any read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Unreadable(problem, std::strerror(errno));
  // Examining the open descriptor instead of the path ensures that the file checked is the one
  // read.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Unreadable(problem, "not a regular file");
  }
  auto tooLarge = [&] {
    ::close(fd);
    return Unreadable(problem, "larger than " + std::to_string(maxBytes) + " bytes");
  };
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > maxBytes) return tooLarge();
  std::string content;
  try {
    // Inside the try because a huge size can already exhaust memory here.
    content.reserve(static_cast<size_t>(size));
    char buffer[16384];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        return Unreadable(problem, std::strerror(err));
      }
      // The file may have grown since fstat.
      if (static_cast<size_t>(got) > maxBytes - content.size()) return tooLarge();
      // The check above keeps the content within maxBytes, so its subtraction never wraps: with a
      // limit of 20000 and 16384 bytes held, a read of 3616 passes and one of 3617 is refused.
      content.append(buffer, static_cast<size_t>(got));
    }
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return Unreadable(problem, "too large to hold in memory");
  }
  ::close(fd);
  return content;
}

// Must not run while another thread writes `path`: that temporary file carries this process's id,
// counts as abandoned and would be unlinked.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path) {
  const std::string prefix = TempPrefixFor(path);
  const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code ec;
  int removed = 0;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::optional<pid_t> writer = WriterOf(std::string_view(name).substr(prefix.size()));
    // A name that doesn't parse is kept, since nothing shows that a write here made it.
    if (!writer || IsOtherRunningProcess(*writer)) continue;
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    if (::unlink(entry.path().c_str()) == 0) {
      ++removed;
    } else {
      Debug::LogWarning(
          Describe("can't remove the unfinished temporary file", entry.path(), errno));
    }
  }
  if (removed > 0) {
    Debug::Log("Removed " + std::to_string(removed) + " temporary files of unfinished writes of '" +
               path.string() + "'");
  }
  return removed;
}

}  // namespace iron

// Whole-file reads and crash-safe whole-file writes: the one place that saves files, used by the
// stored settings and the save file store. A write either replaces the file completely or leaves
// the old one as it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace iron {

// Writes `data` to a temporary file beside `path`, syncs it, renames it over `path` and syncs the
// directory. On failure the temporary file is removed, the old file is untouched, false is
// returned and `error` (when given) says which step failed and why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         std::string* error = nullptr);

// The whole content of a regular file; nullopt when it is missing, is anything but a regular
// file (a pipe is never waited on), holds more than `maxBytes` or can't be read, with `problem`
// (when given) saying which.
std::optional<std::string> ReadWholeFile(
    const std::filesystem::path& path,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max(), std::string* problem = nullptr);

// Removes the temporary files WriteFileAtomically left beside `path` in writes that never
// finished: those named after `path` whose process has ended (or carries this process's id,
// which no write of this process holds between calls). Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path);

}  // namespace iron

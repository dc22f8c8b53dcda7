// Keeps the files a store can't read beside them for a person to look at: <file>.bad is the
// newest copy, <file>.bad.1 the one before, and so on up to kKeptBadCopies; when a new copy
// comes the oldest is dropped.
#pragma once

#include <filesystem>
#include <string>

namespace iron {

constexpr int kKeptBadCopies = 5;

// <file>.bad for age 0, <file>.bad.<age> for the older ones.
std::filesystem::path BadCopyPath(const std::filesystem::path& file, int age = 0);

// Moves `file` to BadCopyPath(file) after moving each older copy one place along. Whatever
// holds a place is moved as it is, and only the oldest is removed, and only when that loses
// nothing inside it (a directory that still holds files stays). False, with `error` saying
// why, when no place could be made or the move failed: `file` is then where it was.
bool KeepBadCopy(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace iron

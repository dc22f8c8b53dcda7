// Reads the JSON object of a file the game keeps (the save, the settings), which anything on
// the player's machine may have damaged: the file must be a regular file of at most
// kMaxStoredFileBytes, nested at most kMaxJsonDepth deep, and every failure is a reason, never
// an exception. Objects come back key-sorted for fast lookups; writers keep their own order.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace iron {

// Far beyond any file the game writes (a few kilobytes, four levels deep).
constexpr std::size_t kMaxStoredFileBytes = std::size_t{1} << 20;
constexpr int kMaxJsonDepth = 64;

// The object in `text`; nullopt with `problem` (ready to follow the file's name in a log line)
// when it is not one.
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string& problem);

// The object in `file`; nullopt with `problem` when the file can't be read or holds none.
std::optional<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& file,
                                                 std::string& problem);

}  // namespace iron

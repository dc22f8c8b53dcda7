// Data loaded by path from the resources folder (promotion lists, icons), and sprites that the
// game registers in code under a resource path. Paths are relative to the folder and given
// without an extension, as in "Promotions/List".
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Sprite.h"

namespace iron {

class Resources {
 public:
  // The first of <path>.txt, <path>.xml, <path>.json and <path> itself that is a file.
  // nullopt when none is, or when the path is absolute or has a ".." part (logged).
  static std::optional<std::string> LoadText(std::string_view path);
  // A sprite registered under the path, else <path>.png or <path>.jpg in the folder (the file is
  // named, not decoded; a PNG's size is read from its header), else <path>.sprite, a text file
  // holding a solid colour as #RRGGBB or #RRGGBBAA. Null when there is none.
  static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
  // Registered sprites come before files of the same path; registering again replaces it.
  static void RegisterSprite(std::string_view path, Sprite sprite);

  // In order: the test root, $IRONSHIFT_RESOURCES, the repository's resources/ folder.
  static std::filesystem::path Root();
  // An empty path removes the test root.
  static void SetRootForTests(std::filesystem::path root);
  // No test root, no registered or cached sprites.
  static void ResetForTests();
};

}  // namespace iron

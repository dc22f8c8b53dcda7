// GPU textures of the image files sprites name, loaded on first use and kept for the run. A
// file that can't be read is logged once and drawn as its solid colour.
#pragma once

#include <string>
#include <unordered_map>

namespace iron {

class SpriteTextures {
 public:
  SpriteTextures() = default;
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The texture of the image file, or 0 when it can't be had.
  unsigned Get(const std::string& path);

 private:
  unsigned Load(const std::string& path);

  std::unordered_map<std::string, unsigned> textures_;
};

}  // namespace iron

/*
 * Caches one GL texture per path: Get answers from the map and calls Load only on a miss. The
 * result is stored even when it is 0, so an unreadable file is neither read nor logged again. The
 * textures belong to this object, whose destructor needs the GL context.
 */
#include "app/SpriteTextures.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include "platform/services/Debug.h"

namespace iron {

SpriteTextures::~SpriteTextures() {
  for (auto& [path, texture] : textures_) {
    if (texture != 0) glDeleteTextures(1, &texture);
  }
}

unsigned SpriteTextures::Get(const std::string& path) {
  if (path.empty()) return 0;
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  const unsigned texture = Load(path);
  textures_.emplace(path, texture);
  return texture;
}

unsigned SpriteTextures::Load(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    Debug::LogWarning("The image " + path + " can't be read (" + stbi_failure_reason() +
                      "); it is drawn as a plain colour");
    return 0;
  }
  unsigned texture = 0;
  glGenTextures(1, &texture);
  // The new texture stays bound on the active unit, so code that draws after a first Get must bind
  // its own.
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // GL has taken its copy by now, so the decoded pixels can go.
  stbi_image_free(pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace iron

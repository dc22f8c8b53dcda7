// The desktop window and its OpenGL context (3.3 core, or ES 3.0 as on phones): opened once
// per run, it reports the size that is drawn to and presents each finished frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace iron {

struct WindowSettings {
  std::string title = "ironshift";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool gles = false;  // an OpenGL ES 3.0 context instead of desktop 3.3 core
};

class DesktopWindow {
 public:
  // The window, or null with `error` set to one line that says what is missing.
  static std::unique_ptr<DesktopWindow> Open(const WindowSettings& settings, std::string& error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  std::uint32_t Id() const;
  // Pixels of the drawable surface (larger than the window size on high-density screens).
  void DrawableSize(int& width, int& height) const;
  // Drawable pixels per window coordinate on each axis: mouse events come in window units.
  void PixelScale(float& sx, float& sy) const;
  bool Minimized() const;
  // Fills the screen (at the desktop's resolution) or goes back to a window.
  void SetFullscreen(bool fullscreen);
  void Present();
  // "vendor / renderer / version" of the GL context.
  std::string Describe() const;

 private:
  DesktopWindow() = default;
  bool CreateContext(bool gles, std::string& error);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
};

}  // namespace iron

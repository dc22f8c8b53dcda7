/*
 * Opens an SDL window with an OpenGL context and refuses to continue if either falls short of what
 * the renderer is built for. Open goes through video start-up, a check for invisible drivers,
 * context attributes, the window, the context and last the swap interval, each step resting on the
 * one before. The object exists from the beginning and records what it has acquired, so an early
 * return lets the destructor undo just that much. Later calls use the window handle without
 * checks, which holds because Open hands out only complete windows.
 */
#include "app/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/DriverAllocations.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

constexpr int kGlMajor = 3;
constexpr int kGlMinor = 3;
constexpr int kEsMinor = 0;

// Must run before SDL_CreateWindow, since SDL picks the window's pixel format from these values.
// ES asks for 3.0 with no flags, desktop for 3.3 core.
void SetContextAttributes(bool gles) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? kEsMinor : kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, gles ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// With no display SDL may settle for a driver that shows nothing; that is only wanted when
// the environment asked for it by name (tests do).
bool FellBackToInvisibleDriver() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (current == nullptr) return false;
  const std::string driver = current;
  if (driver != "offscreen" && driver != "dummy") return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // The variable may hold a list, so the name is searched for within it: \"x11,offscreen\" counts
  // as asking for offscreen, while \"x11\" or an unset variable does not.
  return asked == nullptr || std::string(asked).find(driver) == std::string::npos;
}

// glGetString returns null when it fails, and building a string from null is undefined, so a
// question mark stands in.
std::string Text(const GLubyte* s) { return s != nullptr ? reinterpret_cast<const char*>(s) : "?"; }

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowSettings& settings,
                                                   std::string& error) {
  const DriverAllocations untracked;
  // Plain new, because the constructor is private and make_unique can't reach it.
  std::unique_ptr<DesktopWindow> window(new DesktopWindow());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() +
            "); run with --headless to play without a window";
    return nullptr;
  }
  // Set only once the subsystem has started, so the destructor's quit pairs with a successful
  // init.
  window->ownsVideo_ = true;
  if (FellBackToInvisibleDriver()) {
    error = std::string("no display to open a window on (only SDL's ") + SDL_GetCurrentVideoDriver() +
            " video driver started, which shows nothing); run with --headless to play without a window";
    return nullptr;
  }
  SetContextAttributes(settings.gles);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.width, settings.height, flags);
  if (window->window_ == nullptr) {
    error = std::string("could not open a window (") + SDL_GetError() +
            "); run with --headless to play without a window";
    return nullptr;
  }
  if (!window->CreateContext(settings.gles, error)) return nullptr;
  // Vsync is a wish: some drivers (the off-screen one) have no swap interval to set.
  if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  // Set outright, because the interval a new context starts with need not be 0.
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  return window;
}

// On false the context may already exist; it stays in context_ for the destructor to delete.
bool DesktopWindow::CreateContext(bool gles, std::string& error) {
  const std::string wanted = gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = wanted + " is not available (" + SDL_GetError() +
            "); run with --headless to play without a window";
    return false;
  }
  // Epoxy gives versions as major times ten plus minor, so 3.3 is 33 and ES 3.0 is 30. The kind is
  // checked too, since a driver can return desktop GL where ES was asked for, or the reverse.
  const int needed = kGlMajor * 10 + (gles ? kEsMinor : kGlMinor);
  if (epoxy_is_desktop_gl() == gles || epoxy_gl_version() < needed) {
    error = wanted + " is not available (the driver offers " + Text(glGetString(GL_VERSION)) +
            "); run with --headless to play without a window";
    return false;
  }
  return true;
}

// Goes in reverse order of opening, and each test allows for an Open that stopped halfway.
DesktopWindow::~DesktopWindow() {
  const DriverAllocations untracked;
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t DesktopWindow::Id() const { return SDL_GetWindowID(window_); }

void DesktopWindow::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void DesktopWindow::PixelScale(float& sx, float& sy) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  DrawableSize(dw, dh);
  // Falls back to 1 when either size is zero, avoiding a division by zero. A 1280-wide window with
  // a 2560-wide drawable gives 2.
  sx = ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  sy = wh > 0 && dh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
}

bool DesktopWindow::Minimized() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void DesktopWindow::SetFullscreen(bool fullscreen) {
  // Failure leaves the window as it was and only logs a warning, so the game plays on.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogWarning(std::string("The window can't change to ") + (fullscreen ? "fullscreen" : "a window") + " (" +
                      SDL_GetError() + ")");
  }
}

void DesktopWindow::Present() { SDL_GL_SwapWindow(window_); }

std::string DesktopWindow::Describe() const {
  return Text(glGetString(GL_VENDOR)) + " / " + Text(glGetString(GL_RENDERER)) + " / " +
         Text(glGetString(GL_VERSION));
}

}  // namespace iron

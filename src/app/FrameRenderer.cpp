/*
 * Composes a frame in two stages: the cameras' world views go straight to the surface, then
 * everything flat is queued between ui_.Begin and ui_.End. The draw list and camera vector are
 * members so that their storage can be reused, but they are emptied once the world is drawn.
 * DriverAllocations objects are scoped around the stretches that call into GL.
 */
#include "app/FrameRenderer.h"

#include "app/DriverAllocations.h"
#include "app/WorldGatherer.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// Behind everything when no camera covers the screen: a neutral dark grey, not black, so an
// empty scene still reads as a running window.
constexpr Color kEmptyScreen = Color(0.12f, 0.13f, 0.15f);
constexpr float kReadoutSize = 18.0f;

// The view rectangle is in fractions of the screen, so 0..1 on both axes is the whole surface. A
// camera that doesn't clear colour leaves old pixels showing and doesn't count.
bool CoversScreen(const Camera& camera) {
  const Camera::ViewRect& r = camera.rect;
  return r.x <= 0 && r.y <= 0 && r.x + r.width >= 1 && r.y + r.height >= 1 &&
         (camera.clearFlags == Camera::ClearFlags::Skybox ||
          camera.clearFlags == Camera::ClearFlags::SolidColor);
}

}  // namespace

bool FrameRenderer::Init(std::string& error) {
  const DriverAllocations untracked;
  std::string fontError;
  // The font's failure goes into its own string, since it is only logged; `error` is kept for the
  // failures that make Init return false.
  if (!font_.Load(IRONSHIFT_FONT_PATH, fontError)) {
    Debug::LogWarning("Texts are not drawn: " + fontError);
  }
  return world_.Init(error) && ui_.Init(font_, error);
}

int FrameRenderer::DrawWorld(Scene& scene, int width, int height) {
  const RenderWorld* world = RenderWorld::Of(scene);
  cameras_.clear();
  if (world != nullptr) world->CamerasByDepth(cameras_);
  // The front camera has the lowest depth and draws first, so it alone decides whether the surface
  // needs clearing beforehand.
  if (cameras_.empty() || !CoversScreen(*cameras_.front())) {
    const DriverAllocations untracked;
    WorldRenderer::ClearSurface(width, height, kEmptyScreen);
  }
  int calls = 0;
  for (const Camera* camera : cameras_) {
    // The one list_ serves all cameras in turn, so each view is drawn before the next is gathered.
    // A null world leaves cameras_ empty, so this dereference isn't reached.
    WorldGatherer::Gather(*world, *camera, cameras_.size() == 1, width, height, list_);
    const DriverAllocations untracked;  // the driver builds shader variants as it first needs them
    calls += world_.Draw(list_);
  }
  list_.Clear();
  cameras_.clear();  // the scene's cameras are not held past the frame
  return calls;
}

void FrameRenderer::DrawReadout(const std::string& readout, int height) {
  if (readout.empty()) return;
  const float margin = 8;
  const float lineHeight = font_.LineHeight(kReadoutSize);
  const float textWidth = font_.Measure(readout, kReadoutSize);
  // With a height of 720 and a line height of 21, y is 683 and the panel 29 tall, so its top is at
  // 712, 8 pixels under the edge.
  const PixelRect panel{margin, static_cast<float>(height) - margin - lineHeight - 8,
                        textWidth + 16, lineHeight + 8};
  ui_.Solid(panel, Color(0, 0, 0, 0.6f));
  ui_.Text(readout, kReadoutSize, PixelRect{panel.x + 8, panel.y + 4, textWidth + 4, lineHeight},
           TextPlacement{0, 1, false}, Color(0.9f, 1.0f, 0.6f));
}

int FrameRenderer::Draw(Scene& scene, int width, int height, const std::string& readout) {
  if (width <= 0 || height <= 0) return 0;
  int calls = DrawWorld(scene, width, height);
  // Later painting covers earlier painting, so this order decides what ends up on top.
  ui_.Begin(width, height);
  overlays_.PaintBars(scene, ui_);
  painter_.Paint(scene, sprites_, ui_);
  overlays_.PaintRadar(scene, ui_, width, height);
  DrawReadout(readout, height);
  const DriverAllocations untracked;
  calls += ui_.End();
  return calls;
}

}  // namespace iron

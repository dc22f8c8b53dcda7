// Draws one frame of a scene to the current GL surface: every live camera's view of the world
// from the lowest depth up, then the world-space bars, the scene's user interface and the
// mini-map's radar, then an optional readout line.
#pragma once

#include <string>
#include <vector>

#include "app/CanvasPainter.h"
#include "app/FontAtlas.h"
#include "app/OverlayPainter.h"
#include "app/SpriteTextures.h"
#include "app/UiRenderer.h"
#include "app/WorldDrawList.h"
#include "app/WorldRenderer.h"

namespace iron {

class Camera;
class Scene;

class FrameRenderer {
 public:
  // Builds the programs and the font atlas; false with `error` when GL can't. A missing font
  // only costs the texts (logged).
  bool Init(std::string& error);
  // Returns the draw calls made.
  int Draw(Scene& scene, int width, int height, const std::string& readout);

  const WorldRenderer& World() const { return world_; }
  int PaintedGraphics() const { return painter_.Painted(); }
  const OverlayPainter& Overlays() const { return overlays_; }

 private:
  int DrawWorld(Scene& scene, int width, int height);
  void DrawReadout(const std::string& readout, int height);

  FontAtlas font_;
  WorldRenderer world_;
  UiRenderer ui_;
  CanvasPainter painter_;
  OverlayPainter overlays_;
  SpriteTextures sprites_;
  WorldDrawList list_;
  // The frame's cameras in drawing order; emptied when the world is drawn, kept for its room.
  std::vector<Camera*> cameras_;
};

}  // namespace iron

// The desktop renderer on a busy frame and on the city: 2,000 primitive objects under a sun and 200 interface
// elements (panels, bars and labels) at 1280x720 in an off-screen GL context (or the X display
// when there is one). BM_RenderBusyFrame times the renderer's whole Draw call and counts the
// frames per second with the buffer swap; under a software GL driver that time also holds
// the driver's vertex work, which runs inside the draw calls. BM_GatherBusyFrame times what
// is the renderer's own CPU work: reading the scene and the interface into draw data, which
// must stay within 4 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/DesktopWindow.h"
#include "app/CanvasPainter.h"
#include "app/FrameRenderer.h"
#include "app/WorldGatherer.h"
#include "bench/support/RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiBuilder.h"
#include "platform/render/Renderer.h"
#include "scenes/city/CityBuilder.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelKit.h"

namespace iron {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 50;
constexpr int kRows = 40;

void BuildBusyWorld(Scene& scene) {
  GameObject* eye = scene.CreateGameObject("Main Camera");
  eye->SetTag(Camera::kMainCameraTag);
  eye->transform()->SetPosition({0, 30, -30});
  eye->transform()->SetEulerAngles({35, 0, 0});
  eye->AddComponent<Camera>()->farClipPlane = 400;
  ModelKit::Sun(scene);
  const PrimitiveType types[] = {PrimitiveType::Cube, PrimitiveType::Sphere,
                                 PrimitiveType::Cylinder, PrimitiveType::Capsule,
                                 PrimitiveType::Cone};
  const std::string_view colours[] = {KitPalette::kRobotBody, KitPalette::kCarPaint,
                                      KitPalette::kConcrete, KitPalette::kRoof,
                                      KitPalette::kShipHull};
  for (int i = 0; i < kColumns * kRows; ++i) {
    GameObject* go = scene.CreateGameObject("Prop");
    const float x = static_cast<float>(i % kColumns - kColumns / 2) * 2.5f;
    const float z = static_cast<float>(i / kColumns) * 2.5f;
    go->transform()->SetPosition({x, 0.5f, z});
    go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(types[i % 5]));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(KitPalette::Get(colours[(i / 5) % 5]));
  }
}

void BuildBusyInterface(Scene& scene) {
  Canvas* canvas = UiBuilder::CreateCanvas(scene, "HUD");
  for (int i = 0; i < 200; ++i) {
    const Vector2 at{40.0f + static_cast<float>(i % 20) * 92, -40.0f - static_cast<float>(i / 20) * 100};
    const UiLayout layout = UiLayout::At(UiLayout::TopLeft, at, {84, 60});
    switch (i % 4) {
      case 0: UiBuilder::CreatePanel(canvas->transform(), "Panel", layout, Color(0, 0, 0, 0.4f)); break;
      case 1: UiBuilder::CreateBar(canvas->transform(), "Bar", layout, Color::green(), Color::black(), 0.6f); break;
      default: UiBuilder::CreateText(canvas->transform(), "Label", layout, "1234", 28); break;
    }
  }
}

class FrontEnd {
 public:
  FrontEnd() {
    setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
    std::string error;
    WindowSettings settings;
    settings.vsync = false;
    window = DesktopWindow::Open(settings, error);
    if (window == nullptr || !renderer.Init(error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  std::unique_ptr<DesktopWindow> window;
  FrameRenderer renderer;
};

FrontEnd& Shared() {
  static FrontEnd frontEnd;
  return frontEnd;
}

void LoadBusyScene(Engine& engine) {
  Screen::SetResolution(kWidth, kHeight);
  engine.Scenes().Register("Busy", 0, [](Scene& s) {
    BuildBusyWorld(s);
    BuildBusyInterface(s);
  });
  engine.Scenes().LoadNow("Busy");
}

// The busy scene loaded in a context that can draw it; false (the benchmark skipped) without GL.
bool PrepareBusyScene(benchmark::State& state, Engine& engine) {
  if (Shared().window == nullptr) {
    state.SkipWithError("no GL context");
    return false;
  }
  LoadBusyScene(engine);
  return true;
}

void BM_GatherBusyFrame(benchmark::State& state) {
  Engine engine(EngineOptions{1, true});
  if (!PrepareBusyScene(state, engine)) return;
  engine.Frame(1.0f / 60.0f);
  FontAtlas font;
  UiRenderer ui;
  std::string error;
  font.Load(IRONSHIFT_FONT_PATH, error);
  ui.Init(font, error);
  SpriteTextures sprites;
  CanvasPainter painter;
  WorldDrawList list;
  Scene& scene = engine.ActiveScene();
  const RenderWorld& world = *RenderWorld::Of(scene);
  const Camera& camera = *Camera::main();
  for (auto _ : state) {
    WorldGatherer::Gather(world, camera, true, kWidth, kHeight, list);
    ui.Begin(kWidth, kHeight);
    painter.Paint(scene, sprites, ui);
    benchmark::DoNotOptimize(list.opaque.data());
  }
  state.counters["meshes"] = static_cast<double>(list.opaque.size());
  state.counters["ui"] = painter.Painted();
}
BENCHMARK(BM_GatherBusyFrame)->Unit(benchmark::kMicrosecond);

// Whether a frame's time ends once its draw calls are submitted, or once its pixels are done.
enum class Pixels { Submitted, Finished };

// Frames drawn and presented, each timed over its draw, with the draw calls of the last and
// the frame rate of the whole run.
void TimeDrawnFrames(benchmark::State& state, Engine& engine, FrontEnd& fe, Pixels until) {
  int calls = 0;
  const auto startAll = std::chrono::steady_clock::now();
  for (auto _ : state) {
    double seconds = 0;
    engine.Frame(1.0f / 60.0f, [&] {
      const auto t0 = std::chrono::steady_clock::now();
      calls = fe.renderer.Draw(engine.ActiveScene(), kWidth, kHeight, "");
      if (until == Pixels::Finished) glFinish();
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
    fe.window->Present();
    state.SetIterationTime(seconds);
  }
  const double all = std::chrono::duration<double>(std::chrono::steady_clock::now() - startAll).count();
  state.counters["draw_calls"] = calls;
  state.counters["fps"] = static_cast<double>(state.iterations()) / all;
}

void BM_RenderBusyFrame(benchmark::State& state) {
  Engine engine(EngineOptions{1, true});
  if (!PrepareBusyScene(state, engine)) return;
  TimeDrawnFrames(state, engine, Shared(), Pixels::Submitted);
}
BENCHMARK(BM_RenderBusyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The city the levels are played in, seen from a street crossing with kit robots about, drawn
// whole at 1280x720 with the sun's shadows. With `keepShadows` the city's streets and
// buildings keep their depth in the sun's kept map, as in the game; without, every caster is
// drawn into the map every frame (the map drawn from scratch, the plain way to do it).
void RenderCity(benchmark::State& state, bool keepShadows) {
  Engine engine(EngineOptions{1, true});
  if (Shared().window == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  Screen::SetResolution(kWidth, kHeight);
  engine.Scenes().Register("City", 0, [](Scene& s) {
    BuildCity(s, CityLayout{});
    GameObject* eye = s.CreateGameObject("Main Camera");
    eye->SetTag(Camera::kMainCameraTag);
    eye->transform()->SetPosition({0, 4, -8});
    eye->transform()->SetEulerAngles({10, 20, 0});
    eye->AddComponent<Camera>()->farClipPlane = 600;
    ModelKit::Sun(s);
    for (int i = 0; i < 40; ++i) {
      const float x = static_cast<float>(i % 8) * 4 - 14, z = static_cast<float>(i / 8) * 6 + 4;
      ModelKit::Robot(s, {.position = {x, 0, z}});
    }
  });
  engine.Scenes().LoadNow("City");
  engine.Frame(1.0f / 60.0f);
  if (!keepShadows) {
    for (Renderer* r : RenderWorld::Of(engine.ActiveScene())->MeshRenderers()) r->staticShadowCaster = false;
  }
  FrontEnd& fe = Shared();
  // The driver builds its shader variants on first use: out of the timing.
  for (int i = 0; i < 20; ++i) {
    engine.Frame(1.0f / 60.0f, [&] { fe.renderer.Draw(engine.ActiveScene(), kWidth, kHeight, ""); });
    fe.window->Present();
  }
  TimeDrawnFrames(state, engine, fe, Pixels::Finished);
}

void BM_RenderCityFrame(benchmark::State& state) { RenderCity(state, true); }
BENCHMARK(BM_RenderCityFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_RenderCityFrameRedrawingShadows(benchmark::State& state) { RenderCity(state, false); }
BENCHMARK(BM_RenderCityFrameRedrawingShadows)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_GatherBusyFrame", "", 4000.0,
        "renderer CPU time, 2,000 objects and 200 UI elements (us)"},
       {"BM_RenderCityFrame", "BM_RenderCityFrameRedrawingShadows", 1.0,
        "city frame with the sun's kept map / drawn whole every frame"}});
}

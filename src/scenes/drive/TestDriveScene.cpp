/*
 * Lays out a rounded rectangular road on flat ground and adds traffic, a player's car, a camera
 * and touch controls. Ring supplies the shared geometry: Route turns its points into waypoints for
 * two lanes, and Road joins them with asphalt, dashes and kerbs. The player's car is made before
 * the spawner, camera rig and controls, because each is given that car or its transform.
 */
#include "scenes/drive/TestDriveScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/packages/CarCameraRig.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TouchButton.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/packages/TrafficCar.h"
#include "platform/packages/TrafficSpawner.h"
#include "platform/packages/WaypointCircuit.h"
#include "platform/packages/WaypointProgressTracker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/GameLayers.h"
#include "scenes/drive/DriveHud.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelBuilder.h"
#include "scenes/kit/ModelKit.h"

namespace iron {

namespace {

// The road runs round a rectangle: its middle line is kHalfX by kHalfZ metres from the centre,
// two lanes of kLane metres either side of it, with kCorner metre bends.
constexpr float kHalfX = 75;
constexpr float kHalfZ = 50;
constexpr float kLane = 4;
// Ring uses this radius whatever the offset, so the bends of both lanes are equally tight and only
// the straights differ in length.
constexpr float kCorner = 14;
constexpr float kKerbHeight = 0.15f;
constexpr int kTrafficPerLane = 6;

using P = PrimitiveType;

// Points round the rounded rectangle `offset` metres out from the middle line, anticlockwise
// seen from above, or clockwise.
std::vector<Vector3> Ring(float offset, bool clockwise) {
  // The centres of the corner arcs move with the offset. For the outer lane, offset 4, they sit at
  // x = 75 + 4 - 14 = 65 and z = 40, so the ring reaches x = 79 and z = 54.
  const float ax = kHalfX + offset - kCorner, az = kHalfZ + offset - kCorner;
  const float r = kCorner;
  const Vector3 centres[4] = {{ax, 0, az}, {-ax, 0, az}, {-ax, 0, -az}, {ax, 0, -az}};
  std::vector<Vector3> points;
  for (int c = 0; c < 4; ++c) {
    // Four points per corner, 30 degrees apart, make 16 in all. The first is not repeated at the
    // end, so a caller that needs a closed loop must wrap round.
    for (int step = 0; step <= 3; ++step) {
      const float angle = (90.0f * static_cast<float>(c) + 30.0f * static_cast<float>(step)) *
                          Mathf::Deg2Rad;
      points.push_back(centres[c] + Vector3{std::cos(angle), 0, std::sin(angle)} * r);
    }
  }
  if (clockwise) std::reverse(points.begin(), points.end());
  return points;
}

// Stores the ring as children of the circuit, made in driving order. The component is handed no
// list, so the numbered children are what records the route.
WaypointCircuit* Route(Scene& scene, const std::string& name, float offset, bool clockwise) {
  GameObject* go = scene.CreateGameObject(name);
  auto* circuit = go->AddComponent<WaypointCircuit>();
  int i = 0;
  for (Vector3 p : Ring(offset, clockwise)) {
    GameObject* w = scene.CreateGameObject("Waypoint " + std::to_string(i++), go->transform());
    w->transform()->SetPosition(p);
  }
  return circuit;
}

void Ground(Scene& scene) {
  ModelBuilder b(scene, "Ground");
  // The centre is half the thickness below zero, which puts the top at y = 0, the level the road
  // and kerbs are placed from. The collider repeats this box and must change with it.
  b.Part("Grass", P::Cube, KitPalette::Get(KitPalette::kGround), {0, -0.5f, 0}, {600, 1, 600});
  auto* box = b.root()->AddComponent<BoxCollider>();
  box->SetCenter({0, -0.5f, 0});
  box->SetSize({600, 1, 600});
  b.root()->SetLayer(GameLayers::kGround);
  b.root()->SetTag("Ground");
}

// The road surface (drawn just above the grass; the grass carries the car), a dashed middle
// line, and kerbs along both edges.
void Road(Scene& scene) {
  ModelBuilder b(scene, "Road");
  const auto asphalt = KitPalette::Get(KitPalette::kRoad);
  const auto paint = KitPalette::Solid("Road paint", Color::Hex(0xf2f2e6));
  const auto kerb = KitPalette::Get(KitPalette::kConcrete);
  const float width = 4 * kLane;
  // Straights between the bends, and a square under each bend.
  b.Part("North", P::Cube, asphalt, {0, 0.01f, kHalfZ}, {2 * (kHalfX - kCorner), 0.02f, width});
  b.Part("South", P::Cube, asphalt, {0, 0.01f, -kHalfZ}, {2 * (kHalfX - kCorner), 0.02f, width});
  b.Part("East", P::Cube, asphalt, {kHalfX, 0.01f, 0}, {width, 0.02f, 2 * (kHalfZ - kCorner)});
  b.Part("West", P::Cube, asphalt, {-kHalfX, 0.01f, 0}, {width, 0.02f, 2 * (kHalfZ - kCorner)});
  // Each bend as short pieces round its arc.
  const std::vector<Vector3> middle = Ring(0, false);
  // Four of the 16 sides are the straights, and the remainder joins the last point to point 0.
  // These pieces lie a millimetre higher than the straight slabs, since tops at one height would
  // flicker where they overlap.
  for (std::size_t i = 0; i < middle.size(); ++i) {
    const Vector3 a = middle[i], c = middle[(i + 1) % middle.size()];
    const Vector3 along = c - a;
    // Yaw is measured from +Z, the long side of the pieces: a side along +X gives 90 degrees.
    const float yaw = std::atan2(along.x, along.z) * Mathf::Rad2Deg;
    const Vector3 mid = (a + c) * 0.5f;
    // The extra 16 * 0.55 = 8.8 metres makes neighbouring pieces overlap, which fills the wedge
    // that would open on the outside of a turn.
    b.Part("Bend " + std::to_string(i), P::Cube, asphalt, {mid.x, 0.011f, mid.z},
           {width, 0.02f, along.Magnitude() + width * 0.55f}, {0, yaw, 0});
    // Dashes on the middle line.
    const int dashes = std::max(1, static_cast<int>(along.Magnitude() / 6));
    for (int d = 0; d < dashes; ++d) {
      // Centres one dash in each equal share of the side. A 122 metre straight gets 122 / 6, cut
      // to 20 dashes, 6.1 metres apart; a bend side of about 7.2 metres gets one.
      const Vector3 at = a + along * ((static_cast<float>(d) + 0.5f) / static_cast<float>(dashes));
      b.Part("Dash", P::Cube, paint, {at.x, 0.025f, at.z}, {0.2f, 0.01f, 2.5f}, {0, yaw, 0});
    }
    // Kerbs on both edges, each a collider the wheels ride over.
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 outward = Vector3::Cross(Vector3::up(), along.Normalized()) * side;
      // The kerb's middle is 8.3 metres out and it is 0.5 wide, so it begins at 8.05, just clear
      // of the asphalt's edge at 8.
      const Vector3 edgeA = a + outward * (2 * kLane + 0.3f);
      const Vector3 edgeC = c + outward * (2 * kLane + 0.3f);
      const Vector3 centre = (edgeA + edgeC) * 0.5f + Vector3::up() * (kKerbHeight / 2);
      GameObject* k = b.Part("Kerb", P::Cube, kerb, centre,
                             {0.5f, kKerbHeight, (edgeC - edgeA).Magnitude() + 0.2f}, {0, yaw, 0});
      k->AddComponent<BoxCollider>();
      k->SetLayer(GameLayers::kGround);
    }
  }
}

void Buildings(Scene& scene) {
  // This is 53 metres, so the centres run from -53 to 53 in steps of about 35.3. The end buildings
  // reach x = 60, 7 metres short of the road's inner edge.
  const float inner = kHalfX - 2 * kLane - 14;
  for (int i = 0; i < 4; ++i) {
    const float x = -inner + static_cast<float>(i) * (2 * inner / 3);
    GameObject* front = ModelKit::Building(scene, {.position = {x, 0, 12}}, 3 + (i * 5) % 7, 14, 12);
    GameObject* back = ModelKit::Building(scene, {.position = {x, 0, -14}}, 2 + (i * 3) % 6, 14, 12);
    for (GameObject* go : {front, back}) {
      auto* box = go->AddComponent<BoxCollider>();
      box->SetCenter({0, 10, 0});
      box->SetSize({14, 20, 12});
    }
  }
}

GameObject* TrafficTemplate(Scene& scene) {
  GameObject* car = ModelKit::DrivableCar(scene, {.asTemplate = true});
  car->name = "Traffic Car";
  car->SetTag("TrafficCar");
  car->SetLayer(GameLayers::kTraffic);
  car->AddComponent<WaypointProgressTracker>();
  auto* traffic = car->AddComponent<TrafficCar>();
  traffic->cruiseKmh = 42;
  car->GetComponent<CarController>()->canControl = false;
  return car;
}

GameObject* PlayerCar(Scene& scene, Vector3 at, Quaternion facing) {
  GameObject* car = ModelKit::DrivableCar(scene, {.position = at, .rotation = facing});
  car->name = "Player Car";
  car->SetTag("Player");
  car->SetLayer(GameLayers::kPlayer);
  const auto paint = KitPalette::Solid("Player paint", Color::Hex(0x2f6fd6));
  // A part that is not found by name is skipped silently, so renaming one in the model would leave
  // it unpainted. A part that is found must have a MeshRenderer.
  for (const char* part : {"Body", "Roof"}) {
    if (Transform* t = car->transform()->Find(part)) {
      t->gameObject()->GetComponent<MeshRenderer>()->SetSharedMaterial(paint);
    }
  }
  return car;
}

void Controls(Scene& scene, CarController& car) {
  Canvas* canvas = UiBuilder::CreateCanvas(scene, "Drive Controls");
  Image* base = UiBuilder::CreatePanel(canvas->transform(), "Stick",
                                       UiLayout::At(UiLayout::BottomLeft, {240, 240}, {300, 300}),
                                       Color{1, 1, 1, 0.18f});
  Image* knob = UiBuilder::CreatePanel(base->transform(), "Knob",
                                       UiLayout::At(UiLayout::Center, {0, 0}, {120, 120}),
                                       Color{1, 1, 1, 0.5f});
  // The knob lies over the base, so it must let touches through to the joystick there.
  knob->raycastTarget = false;
  auto* stick = base->gameObject()->AddComponent<TouchJoystick>();
  stick->horizontalAxis = "Horizontal";
  stick->verticalAxis = "Vertical";
  stick->movementRange = 120;
  stick->knob = knob->rectTransform();
  Image* brake = UiBuilder::CreatePanel(canvas->transform(), "Brake",
                                        UiLayout::At(UiLayout::BottomRight, {-220, 200}, {220, 220}),
                                        Color{0.85f, 0.2f, 0.15f, 0.55f});
  UiBuilder::CreateText(brake->transform(), "Label", UiLayout::Fill(), "BRAKE", 44);
  brake->gameObject()->AddComponent<TouchButton>()->buttonName = "Brake";
  Text* readout = UiBuilder::CreateText(canvas->transform(), "Speed",
                                        UiLayout::At(UiLayout::TopRight, {-220, -70}, {400, 80}),
                                        "0 km/h", 48, Text::Anchor::MiddleRight);
  UiBuilder::CreateText(canvas->transform(), "Help",
                        UiLayout::At(UiLayout::TopLeft, {420, -50}, {800, 60}),
                        "W/S or stick: drive and brake   A/D: steer   Space: handbrake", 28,
                        Text::Anchor::MiddleLeft, Color{1, 1, 1, 0.8f});
  auto* hud = canvas->gameObject()->AddComponent<DriveHud>();
  hud->car = &car;
  hud->readout = readout;
}

}  // namespace

// The player's car stands at z = -(50 + 8 + 3.5) = -61.5, about 3 metres outside the kerb. East is
// a yaw of 90, so 75 turns it 15 degrees towards the road and driving straight on crosses the
// kerb.
void BuildTestDrive(Scene& scene) {
  ModelKit::Sun(scene);
  Ground(scene);
  Road(scene);
  Buildings(scene);

  // Each direction has 8 metres of road, so 4 metres from the middle line is the centre of its
  // half. The opposite windings make both circuits keep to the right.
  const float outer = kLane, inner = -kLane;
  WaypointCircuit* outerLane = Route(scene, "Outer lane", outer, false);
  WaypointCircuit* innerLane = Route(scene, "Inner lane", inner, true);

  // The player starts on the verge of the south straight, beside the outer lane and facing
  // its way (east), so the traffic is not held up behind a parked car; the kerb is the first
  // thing to drive over.
  GameObject* player = PlayerCar(scene, {0, 0.05f, -(kHalfZ + 2 * kLane + 3.5f)},
                                 Quaternion::Euler(0, 75, 0));
  auto* car = player->GetComponent<CarController>();

  auto* spawner = scene.CreateGameObject("Traffic")->AddComponent<TrafficSpawner>();
  spawner->carTemplate = TrafficTemplate(scene);
  spawner->circuits = {outerLane, innerLane};
  // Six cars for each of the two circuits, 12 in all.
  spawner->count = 2 * kTrafficPerLane;
  spawner->player = player->transform();
  spawner->minPlayerDistance = 25;

  GameObject* view = scene.CreateGameObject("Main Camera");
  view->SetTag(Camera::kMainCameraTag);
  auto* camera = view->AddComponent<Camera>();
  camera->farClipPlane = 800;
  camera->fieldOfView = 58;
  camera->backgroundColor = Color::Hex(0x8fc1e8);
  view->AddComponent<AudioListener>();
  view->AddComponent<CarCameraRig>()->car = player->transform();

  Controls(scene, *car);
}

}  // namespace iron

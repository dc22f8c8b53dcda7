/*
 * Builds a small yard for trying out walking, jumping and fighting. BuildTestWalk lays the ground
 * first, then makes the walker and the camera that follows it, and places crates, obstacles,
 * sentries and buildings around them. The map and on-screen controls come last. The walker's
 * animation is a state machine from WalkerController, with its kicks and punches added by
 * AddBlows. Walker and camera need each other, so they are linked in two steps.
 */
#include "scenes/walk/TestWalkScene.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/packages/MiniMap.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/OrbitCamera.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/TouchButton.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/GameLayers.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/kit/ModelPoser.h"
#include "scenes/walk/Sentry.h"
#include "scenes/walk/WalkControl.h"

namespace iron {

namespace {


using P = AnimatorController::Parameter;
using C = AnimatorController::Condition;
using Kind = MiniMapItem::Kind;

// Three blows on one trigger, picked by an int, each back to standing when it ends.
void AddBlows(AnimatorController::Definition& d, const char* trigger, const char* number,
              const char* const (&states)[3], const float (&lengths)[3]) {
  // The number counts from 1: "KickNumber" 2 with "Kick" set leads to "MediumKick", and 0 matches
  // none of the three. Blows start only from "Grounded", so one can't begin in the air or cut into
  // another.
  for (int i = 0; i < 3; ++i) {
    d.states.push_back({.name = states[i], .length = lengths[i], .loop = false});
    d.transitions.push_back({.from = "Grounded",
                             .to = states[i],
                             .conditions = {C::If(trigger), C::Equals(number, i + 1)},
                             .duration = 0.08f});
    d.transitions.push_back(
        {.from = states[i], .to = "Grounded", .exitTime = 1.0f, .duration = 0.15f});
  }
}

// The yard is a slab 1 thick centred at -0.5, which puts its top at y = 0. The collider on the
// root has the same box.
GameObject* Ground(Scene& scene) {
  ModelBuilder b(scene, "Ground");
  b.Part("Yard", PrimitiveType::Cube, KitPalette::Get(KitPalette::kGround), {0, -0.5f, 0},
         {160, 1, 160});
  // Seven lanes each way, 20 apart, from -60 to 60. Those along z sit 0.001 higher, so the two
  // surfaces don't flicker where they cross.
  for (int i = -3; i <= 3; ++i) {
    const float at = static_cast<float>(i) * 20;
    b.Part("LaneX" + std::to_string(i + 3), PrimitiveType::Cube, KitPalette::Get(KitPalette::kRoad),
           {0, 0.005f, at}, {160, 0.01f, 1.5f});
    b.Part("LaneZ" + std::to_string(i + 3), PrimitiveType::Cube, KitPalette::Get(KitPalette::kRoad),
           {at, 0.006f, 0}, {1.5f, 0.01f, 160});
  }
  GameObject* ground = b.root();
  ground->SetLayer(GameLayers::kGround);
  ground->SetTag("Ground");
  auto* box = ground->AddComponent<BoxCollider>();
  box->SetSize({160, 1, 160});
  box->SetCenter({0, -0.5f, 0});
  return ground;
}

// The position is the middle of the crate's base: part and collider are both raised by half the
// height, so a crate placed at y = 0 stands on the ground.
GameObject* Crate(Scene& scene, std::string name, Vector3 at, Vector3 size, bool loose) {
  ModelBuilder b(scene, std::move(name), {.position = at});
  b.Part("Box", PrimitiveType::Cube,
         KitPalette::Get(loose ? KitPalette::kRoof : KitPalette::kConcrete), {0, size.y / 2, 0},
         size);
  GameObject* crate = b.root();
  crate->SetLayer(GameLayers::kProps);
  crate->SetTag("Props");
  auto* box = crate->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetCenter({0, size.y / 2, 0});
  // Mass follows volume, 15 for a crate of 1 by 1 by 1. Without a Rigidbody the crate stays fixed.
  if (loose) crate->AddComponent<Rigidbody>()->SetMass(15 * size.x * size.y * size.z);
  return crate;
}

void MarkOnMap(GameObject* go, Kind kind) { go->AddComponent<MiniMapItem>()->kind = kind; }

// The capsule is 2 high and centred at 1, so its bottom meets the robot's origin at the feet.
// WalkControl still lacks its view here; BuildTestWalk sets it once the camera exists.
GameObject* Walker(Scene& scene) {
  GameObject* robot = ModelKit::Robot(scene, {.position = {0, 0, 0}});
  robot->name = "Walker";
  robot->SetTag("Player");
  robot->SetLayer(GameLayers::kPlayer);
  auto* capsule = robot->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(2.0f);
  capsule->SetCenter({0, 1.0f, 0});
  robot->AddComponent<Rigidbody>()->SetMass(90);
  robot->AddComponent<Animator>()->SetController(WalkerController());
  auto* character = robot->AddComponent<ThirdPersonCharacter>();
  // Props count as ground too, so the walker can stand on and jump from crates.
  character->groundMask = (1 << GameLayers::kGround) | (1 << GameLayers::kProps);
  character->JumpPower = 7;
  robot->AddComponent<ModelPoser>();
  robot->AddComponent<WalkControl>();
  MarkOnMap(robot, Kind::Player);
  return robot;
}

// A robot standing guard with its health bar over its head, knocked about by blows.
void PlaceSentry(Scene& scene, std::string name, Vector3 at, float yaw, float health) {
  GameObject* robot =
      ModelKit::Robot(scene, {.position = at, .rotation = Quaternion::Euler(0, yaw, 0)});
  robot->name = std::move(name);
  robot->SetTag("Enemy");
  robot->SetLayer(9);
  auto* capsule = robot->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(2.0f);
  capsule->SetCenter({0, 1.0f, 0});
  robot->AddComponent<Animator>()->SetController(Sentry::Controller());
  robot->AddComponent<ModelPoser>();
  robot->AddComponent<Sentry>();
  MarkOnMap(robot, Kind::Enemy);
  auto* bar = robot->AddComponent<WorldSpaceBar>();
  bar->offset = {0, 2.5f, 0};
  // Health is a share of the full bar. At the default blow of 0.25, a start of 0.8 lasts four
  // blows (0.55, 0.3, 0.05, then empty) and 0.35 lasts two. After standing up, the bar is full
  // again and takes four.
  bar->SetFill(health);
}

Camera* View(Scene& scene, GameObject* walker) {
  GameObject* view = scene.CreateGameObject("Main Camera");
  view->SetTag(Camera::kMainCameraTag);
  view->transform()->SetPosition({0, 3, -6});
  auto* camera = view->AddComponent<Camera>();
  camera->farClipPlane = 500;
  view->AddComponent<AudioListener>();
  auto* orbit = view->AddComponent<OrbitCamera>();
  orbit->target = walker->transform();
  orbit->distance = 6.5f;
  // Player and enemy layers are cleared from the mask, so neither the walker nor a sentry counts
  // as an obstacle between camera and target.
  orbit->obstacleMask = Physics::DefaultRaycastLayers & ~(1 << GameLayers::kPlayer) & ~GameLayers::Mask(GameLayers::kEnemy);
  return camera;
}

// A round on-screen control that holds a touch-input button or key while pressed.
void PadButton(Transform* hud, std::string name, Vector2 at, std::string label, Color color,
               std::string button, KeyCode key) {
  Image* panel =
      UiBuilder::CreatePanel(hud, name, UiLayout::At(UiLayout::BottomRight, at, {150, 150}), color);
  auto* touch = panel->gameObject()->AddComponent<TouchButton>();
  touch->buttonName = std::move(button);
  touch->key = key;
  Text* text = UiBuilder::CreateText(panel->transform(), "Label", UiLayout::Fill(), label, 34);
  // The label covers the whole button and would otherwise take the touch meant for the panel under
  // it.
  text->raycastTarget = false;
}

void Controls(Scene& scene) {
  Canvas* hud = UiBuilder::CreateCanvas(scene, "HUD");
  Transform* root = hud->transform();
  Image* stick = UiBuilder::CreatePanel(root, "MoveStick",
                                        UiLayout::At(UiLayout::BottomLeft, {60, 60}, {300, 300}),
                                        Color(1, 1, 1, 0.12f));
  Image* knob = UiBuilder::CreatePanel(stick->transform(), "Knob",
                                       UiLayout::At(UiLayout::Center, {0, 0}, {120, 120}),
                                       Color(1, 1, 1, 0.35f));
  // Touches pass through the knob to the stick's panel, where the joystick component sits.
  knob->raycastTarget = false;
  auto* joystick = stick->gameObject()->AddComponent<TouchJoystick>();
  joystick->movementRange = 110;
  joystick->knob = knob->gameObject()->GetComponent<RectTransform>();
  const Color blue = Color(0.18f, 0.44f, 0.84f, 0.75f);
  const Color red = Color(0.84f, 0.25f, 0.18f, 0.75f);
  // Buttons are 150 wide and placed 170 apart, which leaves 20 between them. Jump and Run hold a
  // named touch button, while Kick and Punch hold the keys F and E named in the help text.
  PadButton(root, "JumpButton", {-60, 60}, "JUMP", blue, "Jump", KeyCode::None);
  PadButton(root, "KickButton", {-230, 60}, "KICK", red, "", KeyCode::F);
  PadButton(root, "PunchButton", {-60, 230}, "PUNCH", red, "", KeyCode::E);
  PadButton(root, "RunButton", {-400, 60}, "RUN", blue, "Sprint", KeyCode::None);
  Text* help =
      UiBuilder::CreateText(root, "Help", UiLayout::At(UiLayout::TopLeft, {40, -30}, {1100, 120}),
                            "WASD or stick: walk   Shift: run   Space: jump   F: kick   E: punch\n"
                            "C: crouch   right mouse or right stick: look around",
                            30, Text::Anchor::UpperLeft, Color(1, 1, 1, 0.9f));
  help->raycastTarget = false;
}

}  // namespace

// "OnGround" starts true, so the walker begins standing instead of dropping into "Airborne". No
// transition tests "Forward", "Turn", "Jump" or "Crouch"; they carry values without changing the
// state.
std::shared_ptr<const AnimatorController> WalkerController() {
  AnimatorController::Definition d{
      .name = "Walker",
      .parameters = {P::Float("Forward"), P::Float("Turn"), P::Float("Jump"),
                     P::Bool("OnGround", true), P::Bool("Crouch"), P::Trigger("Kick"),
                     P::Int("KickNumber"), P::Trigger("Punch"), P::Int("PunchNumber")},
      .states = {{.name = "Grounded"}, {.name = "Airborne"}},
      .transitions = {{.from = "Grounded",
                       .to = "Airborne",
                       .conditions = {C::IfNot("OnGround")},
                       .duration = 0.1f},
                      {.from = "Airborne",
                       .to = "Grounded",
                       .conditions = {C::If("OnGround")},
                       .duration = 0.1f}},
      .defaultState = "Grounded"};
  // The blows go in before Create, which takes the definition over by move.
  AddBlows(d, "Kick", "KickNumber", {"SmallKick", "MediumKick", "BigKick"}, {0.6f, 0.7f, 0.9f});
  AddBlows(d, "Punch", "PunchNumber", {"Punch", "MediumPunch", "BigPunch"}, {0.45f, 0.55f, 0.8f});
  return AnimatorController::Create(std::move(d));
}

void BuildTestWalk(Scene& scene) {
  ModelKit::Sun(scene);
  Ground(scene);
  GameObject* walker = Walker(scene);
  Camera* camera = View(scene, walker);
  // Completes the link: the camera was given the walker as its target, and the walker now gets the
  // camera's transform.
  walker->GetComponent<WalkControl>()->view = camera->transform();

  // Two layers of three loose crates, the upper ones resting exactly on the lower. Crate5 (i = 4)
  // has x = -6 + 1 * 1.6 = -4.4 and y = 1.
  for (int i = 0; i < 6; ++i) {
    const float x = -6 + static_cast<float>(i % 3) * 1.6f;
    const float y = i < 3 ? 0.0f : 1.0f;
    Crate(scene, "Crate" + std::to_string(i + 1), {x, y, 8}, {1, 1, 1}, true);
  }
  MarkOnMap(Crate(scene, "Pillar", {10, 0, 14}, {3, 6, 3}, false), Kind::Objective);
  Crate(scene, "Wall", {-14, 0, -6}, {10, 3, 1}, false);
  // Step and Ledge meet at z = 6, so they form a stair: up 0.5 first, then another 0.7 to the
  // ledge's 1.2.
  Crate(scene, "Step", {6, 0, 4}, {4, 0.5f, 4}, false);
  Crate(scene, "Ledge", {6, 0, 8}, {4, 1.2f, 4}, false);
  PlaceSentry(scene, "Sentry A", {-4, 0, 16}, 180, 0.8f);
  PlaceSentry(scene, "Sentry B", {14, 0, -10}, -60, 0.35f);
  GameObject* ship = ModelKit::Ship(scene, {.position = {-30, 18, 45}});
  MarkOnMap(ship, Kind::Ship);
  // Four buildings in a row 25 apart, each a floor taller than the last. The collider allows 3 per
  // floor: Block1 has 2 floors and is 6 high, Block4 has 5 and is 15 high.
  for (int i = 0; i < 4; ++i) {
    const int floors = 2 + i;
    GameObject* block =
        ModelKit::Building(scene, {.position = {-40 + 25.0f * i, 0, 60}}, floors, 8, 8);
    block->name = "Block" + std::to_string(i + 1);
    block->SetLayer(15);
    auto* box = block->AddComponent<BoxCollider>();
    box->SetSize({8, 3.0f * floors, 8});
    box->SetCenter({0, 1.5f * floors, 0});
  }
  auto* map = scene.CreateGameObject("MiniMap")->AddComponent<MiniMap>();
  map->target = walker->transform();
  map->range = 60;
  Controls(scene);
}

}  // namespace iron

/*
 * Builds the dragon out of primitive shapes and defines the animator controller that goes with it.
 * Build hangs a "Model" group under the root, and the helpers add torso, neck and head, wings and
 * tail beneath it, mixing visible parts with empty groups that serve as joints. DragonPoser finds
 * those joints by exact name and keeps their built rotation as the rest pose, so names, pivots and
 * group angles here are a contract with it. The same goes for the state names in Controller, which
 * the poser reads to pick a motion.
 */
#include "scenes/kit/DragonModel.h"

#include <string>

#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "scenes/kit/KitPalette.h"

namespace iron {

namespace {

using P = PrimitiveType;

// One set of palette materials, fetched when Build creates it and lent to the helpers, so parts
// with the same role hold the same material.
struct Skin {
  std::shared_ptr<Material> scale = KitPalette::Get(KitPalette::kDragonScale);
  std::shared_ptr<Material> belly = KitPalette::Get(KitPalette::kDragonBelly);
  std::shared_ptr<Material> wing = KitPalette::Get(KitPalette::kDragonWing);
  std::shared_ptr<Material> horn = KitPalette::Get(KitPalette::kDragonHorn);
  std::shared_ptr<Material> eye = KitPalette::Get(KitPalette::kEye);
};

// The belly is a smaller sphere set lower inside the body. Its underside reaches 0.28 + 0.475 =
// 0.755 below the centre against the body's 0.675, so it shows beneath while its top and sides
// stay hidden.
void Torso(ModelBuilder& b, const Skin& s, Transform* model) {
  b.Part("Body", P::Sphere, s.scale, {0, 0, 0}, {1.6f, 1.35f, 3.2f}, {}, model);
  b.Part("Belly", P::Sphere, s.belly, {0, -0.28f, 0.1f}, {1.3f, 0.95f, 2.7f}, {}, model);
  for (int i = 0; i < 5; ++i) {
    // The spines run from front to back, from z 1.0 down to -1.2 at the fifth, and drop from y
    // 0.66 to 0.50 to follow the back as it falls away.
    const float z = 1.0f - 0.55f * static_cast<float>(i);
    b.Part("Spine " + std::to_string(i + 1), P::Cone, s.horn, {0, 0.66f - 0.04f * static_cast<float>(i), z},
           {0.16f, 0.38f, 0.3f}, {-15, 0, 0}, model);
  }
  // Legs tucked under in flight, claws forward.
  for (float side : {-1.0f, 1.0f}) {
    const std::string n = side < 0 ? "_L" : "_R";
    b.Part("Foreleg" + n, P::Capsule, s.scale, {side * 0.5f, -0.62f, 0.8f}, {0.3f, 0.42f, 0.3f}, {40, 0, 0}, model);
    b.Part("Hindleg" + n, P::Capsule, s.scale, {side * 0.55f, -0.6f, -0.9f}, {0.4f, 0.55f, 0.4f}, {55, 0, 0}, model);
    b.Part("Claw" + n, P::Cone, s.horn, {side * 0.55f, -1.0f, -0.5f}, {0.18f, 0.25f, 0.18f}, {95, 0, 0}, model);
  }
}

void NeckAndHead(ModelBuilder& b, const Skin& s, Transform* model) {
  // The group's origin is the base of the neck, so turning it swings the neck and the head
  // together. The 50 degree pitch leans the neck forward.
  Transform* neck = b.Group("Neck", {0, 0.45f, 1.25f}, {50, 0, 0}, model)->transform();
  b.Part("Neck Scales", P::Cylinder, s.scale, {0, 0.8f, 0}, {0.62f, 0.85f, 0.62f}, {}, neck);
  b.Part("Neck Belly", P::Cylinder, s.belly, {0, 0.8f, 0.12f}, {0.48f, 0.8f, 0.5f}, {}, neck);
  // The head joint sits 1.6 along the neck, and its -50 pitch cancels the neck's +50, so the face
  // looks level at rest. Change one angle and the other must follow.
  Transform* head = b.Group("Head", {0, 1.6f, 0}, {-50, 0, 0}, neck)->transform();
  b.Part("Skull", P::Sphere, s.scale, {0, 0.12f, 0.25f}, {0.85f, 0.72f, 1.05f}, {}, head);
  b.Part("Snout", P::Cube, s.scale, {0, 0.02f, 0.85f}, {0.55f, 0.34f, 0.85f}, {}, head);
  b.Part("Nostrils", P::Cube, s.horn, {0, 0.12f, 1.27f}, {0.4f, 0.08f, 0.06f}, {}, head);
  for (float side : {-1.0f, 1.0f}) {
    const std::string n = side < 0 ? "_L" : "_R";
    b.Part("Eye" + n, P::Sphere, s.eye, {side * 0.27f, 0.28f, 0.58f}, {0.14f, 0.12f, 0.16f}, {}, head);
    b.Part("Horn" + n, P::Cone, s.horn, {side * 0.26f, 0.5f, -0.15f}, {0.16f, 0.6f, 0.16f}, {-55, 0, side * -18}, head);
    b.Part("Frill" + n, P::Cone, s.wing, {side * 0.42f, 0.12f, -0.05f}, {0.1f, 0.4f, 0.3f}, {-80, 0, side * -60}, head);
  }
  // The hinge lies at the back of the lower jaw, whose box reaches forward from it. A positive
  // pitch therefore drops the front and opens the mouth, and the teeth go with it.
  Transform* jaw = b.Group("Jaw", {0, -0.14f, 0.45f}, {}, head)->transform();
  b.Part("Lower Jaw", P::Cube, s.belly, {0, -0.06f, 0.38f}, {0.5f, 0.14f, 0.82f}, {}, jaw);
  b.Part("Teeth", P::Cube, s.horn, {0, 0.03f, 0.62f}, {0.44f, 0.06f, 0.3f}, {}, jaw);
  // An empty marker just beyond the snout's front face. It hangs from the head and not from the
  // jaw, so opening the mouth does not move it.
  b.Group("Mouth", {0, -0.02f, 1.35f}, {}, head);
}

// Side is -1 for the left wing and 1 for the right, and mirrors offsets and angles along x. The
// group's origin is the shoulder and the parts reach outward from it, so a roll of the group alone
// flaps the whole wing.
void Wing(ModelBuilder& b, const Skin& s, Transform* model, float side) {
  const std::string n = side < 0 ? "Wing_L" : "Wing_R";
  Transform* wing = b.Group(n, {side * 0.7f, 0.45f, 0.35f}, {}, model)->transform();
  b.Part(n + " Bone", P::Cylinder, s.scale, {side * 1.3f, 0.05f, 0.1f}, {0.18f, 1.3f, 0.18f}, {0, 0, 90}, wing);
  b.Part(n + " Membrane", P::Cube, s.wing, {side * 1.55f, 0, -0.55f}, {2.9f, 0.06f, 1.7f}, {}, wing);
  b.Part(n + " Tip", P::Cube, s.wing, {side * 3.45f, 0, -0.75f}, {1.3f, 0.05f, 1.1f}, {0, side * 18, 0}, wing);
  b.Part(n + " Finger", P::Cone, s.horn, {side * 2.75f, 0.05f, 0.15f}, {0.14f, 0.5f, 0.14f}, {0, 0, -side * 90}, wing);
}

// Each segment is a child of the one before, so a turn at the root of the tail carries the rest
// along. The pitches add up: -8, then -2, then 4 degrees, a droop that curls up towards the end.
void Tail(ModelBuilder& b, const Skin& s, Transform* model) {
  Transform* parent = model;
  Vector3 at{0, 0.1f, -1.45f};
  const float widths[3] = {0.55f, 0.38f, 0.24f};
  for (int i = 0; i < 3; ++i) {
    const std::string n = "Tail" + std::to_string(i + 1);
    parent = b.Group(n, at, {i == 0 ? -8.0f : 6.0f, 0, 0}, parent)->transform();
    b.Part(n + " Scales", P::Cylinder, s.scale, {0, 0, -0.68f}, {widths[i], 0.7f, widths[i]}, {90, 0, 0}, parent);
    // From the second segment on, the offset is measured from the previous joint, one segment
    // length behind it.
    at = {0, 0, -1.35f};
  }
  // After the loop, parent is the last segment, so the spade follows the tip.
  b.Part("Tail Spade", P::Cone, s.horn, {0, 0, -1.45f}, {0.7f, 0.6f, 0.1f}, {-90, 0, 0}, parent);
}

}  // namespace

GameObject* DragonModel::Build(Scene& scene, const ModelPlacement& placement) {
  ModelBuilder b(scene, "Dragon", placement);
  const Skin skin;
  Transform* model = b.Group("Model", {0, kBodyHeight, 0})->transform();
  Torso(b, skin, model);
  NeckAndHead(b, skin, model);
  Wing(b, skin, model, -1);
  Wing(b, skin, model, 1);
  Tail(b, skin, model);
  return b.root();
}

// The controller is built on the first call and shared by later callers. No transition tests
// "Forward"; DragonPoser reads it for the pace of the wings.
std::shared_ptr<const AnimatorController> DragonModel::Controller() {
  using C = AnimatorController;
  using E = C::Event;
  // No condition is set, so the state plays to its end (exit time 1) and then blends home.
  auto back = [](const char* from) {
    return C::Transition{.from = from, .to = "Fly", .exitTime = 1.0f, .duration = 0.15f};
  };
  // The source is "Fly", so a second trigger cannot cut an attack short: the dragon has to be back
  // in "Fly" first.
  auto on = [](const char* trigger, const char* to) {
    return C::Transition{.from = "Fly", .to = to, .conditions = {C::Condition::If(trigger)}, .duration = 0.1f};
  };
  // The ThrowFireBall event carries 0.45, the same number at which DragonPoser's Throw turns from
  // rearing to snapping. Move them together, or the ball leaves out of step with the head.
  static const auto controller = C::Create({
      .name = "Dragon",
      .parameters = {C::Parameter::Trigger("FlyFlame"), C::Parameter::Trigger("FireBall"),
                     C::Parameter::Trigger("Jumping"), C::Parameter::Float("Forward")},
      .states = {{.name = "Fly", .length = 1.0f},
                 {.name = "Fly Flame Attack", .length = kBreathLength, .loop = false,
                  .events = {E{0.02f, "Roar"}, E{0.12f, "FireThrow"}, E{0.88f, "FireThrowOff"}}},
                 {.name = "FireBall", .length = kThrowLength, .loop = false,
                  .events = {E{0.45f, "ThrowFireBall"}}},
                 {.name = "Jumping", .length = 0.6f, .loop = false, .events = {E{0.3f, "WingBeat"}}}},
      .transitions = {on("FlyFlame", "Fly Flame Attack"), on("FireBall", "FireBall"), on("Jumping", "Jumping"),
                      back("Fly Flame Attack"), back("FireBall"), back("Jumping")},
      .defaultState = "Fly",
  });
  return controller;
}

}  // namespace iron

#include "scenes/kit/AnimalModel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "scenes/kit/KitPalette.h"

namespace iron {

namespace {
using P = PrimitiveType;

constexpr Color kFur{0.86f, 0.55f, 0.22f, 1};
constexpr Color kBelly{0.98f, 0.88f, 0.7f, 1};
constexpr Color kStripe{0.35f, 0.2f, 0.1f, 1};
constexpr Color kNose{0.15f, 0.1f, 0.1f, 1};

void Ball(ModelBuilder& b, Transform* body) {
  const float d = AnimalModel::kBallRadius * 2;
  const auto stripe = KitPalette::Solid("AnimalStripe", kStripe);
  b.Part("Ball", P::Sphere, KitPalette::Solid("AnimalFur", kFur), {}, {d, d, d}, {}, body);
  // Two bands at right angles and a few spots, so a turn of the ball shows.
  b.Part("Band", P::Cylinder, stripe, {}, {d * 1.02f, 0.12f, d * 1.02f}, {0, 0, 0}, body);
  b.Part("Band2", P::Cylinder, stripe, {}, {d * 1.02f, 0.12f, d * 1.02f}, {90, 0, 0}, body);
  const auto belly = KitPalette::Solid("AnimalBelly", kBelly);
  for (const Vector3 spot : {Vector3(0.45f, 0.45f, 0.45f), Vector3(-0.45f, -0.45f, 0.45f),
                             Vector3(0.45f, -0.45f, -0.45f), Vector3(-0.45f, 0.45f, -0.45f)}) {
    b.Part("Spot", P::Sphere, belly, spot, {0.35f, 0.35f, 0.35f}, {}, body);
  }
}

// The head sits on top of the ball and a little forward: the object itself stays at the ball's
// centre, so following the ball is a plain copy of its position.
void Head(ModelBuilder& b, Transform* head) {
  const auto fur = KitPalette::Solid("AnimalHead", kFur);
  const auto belly = KitPalette::Solid("AnimalMuzzle", kBelly);
  const auto dark = KitPalette::Solid("AnimalNose", kNose);
  const auto eye = KitPalette::Get(KitPalette::kEye);
  b.Part("Skull", P::Sphere, fur, {0, 1.05f, 0.35f}, {0.75f, 0.65f, 0.7f}, {}, head);
  b.Part("Snout", P::Sphere, belly, {0, 0.95f, 0.72f}, {0.42f, 0.3f, 0.35f}, {}, head);
  b.Part("Nose", P::Sphere, dark, {0, 1.0f, 0.9f}, {0.12f, 0.09f, 0.08f}, {}, head);
  for (float side : {-1.0f, 1.0f}) {
    const char* s = side < 0 ? "L" : "R";
    b.Part(std::string("Eye_") + s, P::Sphere, eye, {side * 0.17f, 1.15f, 0.66f},
           {0.1f, 0.12f, 0.06f}, {}, head);
    b.Part(std::string("Ear_") + s, P::Cone, fur, {side * 0.26f, 1.42f, 0.25f},
           {0.2f, 0.3f, 0.12f}, {0, 0, -side * 20}, head);
  }
  b.Part("Tail", P::Cone, KitPalette::Solid("AnimalTail", kStripe), {0, 0.9f, -0.85f},
         {0.16f, 0.5f, 0.16f}, {-120, 0, 0}, head);
}

}  // namespace

GameObject* AnimalModel::Build(Scene& scene, const ModelPlacement& placement) {
  ModelBuilder b(scene, "Animal", placement);
  Transform* head = b.Group("Head", {0, kBallRadius, 0})->transform();
  Transform* body = b.Group("Body", {0, kBallRadius, 0})->transform();
  Head(b, head);
  Ball(b, body);
  return b.root();
}

}  // namespace iron

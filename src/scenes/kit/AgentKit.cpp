/*
 * Assembles a four-legged walker from primitives, in hostile or companion materials, with an
 * optional turret. Walker builds the hips first and hangs the shell, belly, head, legs and turret
 * from them, then puts the physics, animator and poser on the root. Paint pickers on the shell and
 * belly receive the alternative materials, and the belly's also gets the heads. The material sets
 * and the animator controller are made on first use and shared by later walkers.
 */
#include "scenes/kit/AgentKit.h"

#include <array>
#include <string>

#include "enemies/AIRandomTexture.h"
#include "enemies/EnemyAIRandomTexture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelPoser.h"

namespace iron {

namespace {

using P = PrimitiveType;

// The materials of one side. Shells and bellies list alternatives and must not be empty, since the
// builders take front() of each as the starting paint; joint, eye and gun have no alternatives.
struct Side {
  std::vector<std::shared_ptr<Material>> shells, bellies;
  std::shared_ptr<Material> joint, eye, gun;
};

// Adds each colour's place in the list to the name, so three AgentShell colours become
// AgentShell0, AgentShell1 and AgentShell2.
std::vector<std::shared_ptr<Material>> Paints(const std::string& name,
                                              std::initializer_list<Color> colours) {
  std::vector<std::shared_ptr<Material>> out;
  for (const Color& c : colours) out.push_back(KitPalette::Solid(name + std::to_string(out.size()), c));
  return out;
}

// One set per side for the whole run, so a crowd of walkers shares a handful of materials.
const Side& SideOf(bool companion) {
  // Both sets are built on the first call, whichever side is asked for, and live until the program
  // ends, so callers may keep the returned reference.
  static const Side hostile{
      Paints("AgentShell", {Color(0.22f, 0.24f, 0.27f, 1), Color(0.45f, 0.12f, 0.1f, 1),
                            Color(0.5f, 0.42f, 0.1f, 1)}),
      Paints("AgentBelly", {Color(0.12f, 0.12f, 0.13f, 1), Color(0.3f, 0.28f, 0.25f, 1)}),
      KitPalette::Solid("AgentJoint", Color(0.1f, 0.1f, 0.11f, 1)),
      KitPalette::Solid("AgentEye", Color(1, 0.15f, 0.05f, 1)),
      KitPalette::Solid("AgentGun", Color(0.16f, 0.16f, 0.18f, 1))};
  static const Side friendly{
      Paints("CompanionShell", {Color(0.88f, 0.9f, 0.93f, 1), Color(0.72f, 0.84f, 0.95f, 1)}),
      Paints("CompanionBelly", {Color(0.15f, 0.35f, 0.75f, 1), Color(0.1f, 0.55f, 0.6f, 1)}),
      KitPalette::Solid("CompanionJoint", Color(0.25f, 0.28f, 0.33f, 1)),
      KitPalette::Solid("CompanionEye", Color(0.2f, 0.95f, 1, 1)),
      KitPalette::Solid("CompanionGun", Color(0.2f, 0.3f, 0.5f, 1))};
  return companion ? friendly : hostile;
}

// The carapace is drawn by a skinned renderer, the body part the agent's paint picker repaints.
void Carapace(ModelBuilder& b, Transform* hips, const Side& side) {
  GameObject* shell = b.Group("Shell", {0, 0.12f, 0}, {}, hips);
  // The scale is on the group itself and flattens the sphere into a shell; anything parented to it
  // would be squashed as well.
  shell->transform()->SetLocalScale({1.3f, 0.55f, 1.6f});
  auto* skin = shell->AddComponent<SkinnedMeshRenderer>();
  skin->SetSharedMesh(PrimitiveMesh::Shared(P::Sphere));
  skin->SetSharedMaterial(side.shells.front());
  shell->AddComponent<AIRandomTexture>()->mats = side.shells;
}

// Three heads to choose from: a visor, a dome and a horned crest, each round the one eye.
std::vector<Ref<GameObject>> Heads(ModelBuilder& b, Transform* head, const Side& side) {
  std::vector<Ref<GameObject>> heads;
  GameObject* visor = b.Group("Visor", {}, {}, head);
  b.Part("Plate", P::Cube, side.joint, {0, 0.06f, -0.02f}, {0.6f, 0.2f, 0.34f}, {}, visor->transform());
  GameObject* dome = b.Group("Dome", {}, {}, head);
  b.Part("Cap", P::Sphere, side.joint, {0, 0.08f, -0.05f}, {0.5f, 0.36f, 0.46f}, {}, dome->transform());
  GameObject* horned = b.Group("Horned", {}, {}, head);
  b.Part("Brow", P::Cube, side.joint, {0, 0.1f, 0}, {0.44f, 0.14f, 0.3f}, {}, horned->transform());
  // x sets the roll as well as the place, so the horns mirror each other: -10.2 degrees on one
  // side and 10.2 on the other.
  for (float x : {-0.17f, 0.17f}) {
    b.Part("Horn", P::Cone, side.gun, {x, 0.26f, -0.02f}, {0.1f, 0.28f, 0.1f}, {-15, 0, x * 60},
           horned->transform());
  }
  // Every head starts inactive, so the walker shows its bare eye until the holder of the list
  // switches one on.
  for (GameObject* h : {visor, dome, horned}) {
    h->SetActive(false);
    heads.emplace_back(h);
  }
  return heads;
}

// Four legs splayed out from the body; the poser swings them by the joints a biped has (front
// legs as arms), which trots them in diagonal pairs.
void Legs(ModelBuilder& b, Transform* hips, const Side& side) {
  struct Leg {
    const char* hip;
    const char* knee;
    float x, z;
  };
  // x and z are signs that mirror one set of offsets. LeftArm, with -1 and 1, gets its hip at x
  // -0.45, z 0.45, and its knee 0.4 further out on the same side.
  static constexpr Leg kLegs[] = {{"LeftArm", "LeftForearm", -1, 1},
                                  {"RightArm", "RightForearm", 1, 1},
                                  {"LeftLeg", "LeftShin", -1, -1},
                                  {"RightLeg", "RightShin", 1, -1}};
  const std::shared_ptr<Material>& limb = side.bellies.front();
  for (const Leg& leg : kLegs) {
    GameObject* hip = b.Group(leg.hip, {0.45f * leg.x, -0.05f, 0.45f * leg.z}, {}, hips);
    // The thigh's centre lies halfway from hip to knee, and the tilt lays its length along that
    // line: a knee 0.4 out and 0.25 down is about 58 degrees from straight down. Move the knee and
    // both must change.
    b.Part("Thigh", P::Cube, limb, {0.2f * leg.x, -0.125f, 0}, {0.15f, 0.5f, 0.15f},
           {0, 0, 58 * leg.x}, hip->transform());
    GameObject* knee = b.Group(leg.knee, {0.4f * leg.x, -0.25f, 0}, {}, hip->transform());
    b.Part("Shin", P::Cylinder, side.joint, {0, -0.27f, 0}, {0.11f, 0.27f, 0.11f}, {},
           knee->transform());
    // The heights add up to put the feet on the ground: 0.85 for the hips, less 0.05, 0.25 and
    // 0.53, leaves the foot's centre 0.02 above the root.
    b.Part("Foot", P::Sphere, side.gun, {0, -0.53f, 0}, {0.18f, 0.1f, 0.22f}, {}, knee->transform());
  }
}

// Barrels and muzzles hang from the one turret group, so turning that group carries the firing
// points round with the guns.
void Turret(ModelBuilder& b, Transform* hips, const Side& side) {
  GameObject* turret = b.Group(AgentKit::kTurret, {0, 0.45f, 0}, {}, hips);
  b.Part("Base", P::Cylinder, side.gun, {}, {0.55f, 0.08f, 0.55f}, {}, turret->transform());
  b.Part("Housing", P::Cube, side.gun, {0, 0.14f, 0.05f}, {0.5f, 0.2f, 0.5f}, {}, turret->transform());
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -0.14f : 0.14f;
    // The 90 degree pitch lays the upright cylinder along z, the side the head is on.
    b.Part("Barrel", P::Cylinder, side.joint, {x, 0.14f, 0.5f}, {0.08f, 0.35f, 0.08f}, {90, 0, 0},
           turret->transform());
    // Clear of the walker's own capsule, so a shot never starts inside its shooter.
    b.Group(AgentKit::kMuzzles[i], {x, 0.14f, 0.95f}, {}, turret->transform());
  }
}

}  // namespace

// Gives the shared materials themselves, not copies: a colour changed on one shows on each walker
// drawn with it.
const std::vector<std::shared_ptr<Material>>& AgentKit::ShellPaints(bool companion) {
  return SideOf(companion).shells;
}

const std::vector<std::shared_ptr<Material>>& AgentKit::BellyPaints(bool companion) {
  return SideOf(companion).bellies;
}

GameObject* AgentKit::Walker(Scene& scene, const ModelPlacement& placement, const Look& look) {
  const Side& side = SideOf(look.companion);
  ModelBuilder b(scene, look.companion ? "Companion Agent" : "Agent", placement);
  GameObject* root = b.root();
  GameObject* hips = b.Group("Hips", {0, 0.85f, 0});
  Transform* h = hips->transform();
  Carapace(b, h, side);
  GameObject* belly = b.Part("Belly", P::Cube, side.bellies.front(), {0, -0.1f, 0},
                             {1.0f, 0.22f, 1.25f}, {}, h);
  GameObject* head = b.Group("Head", {0, 0.05f, 0.78f}, {}, h);
  b.Part("Eye", P::Sphere, side.eye, {0, 0, 0.12f}, {0.3f, 0.3f, 0.3f}, {}, head->transform());
  // This one component gets both the belly paints and the heads, which Heads has left switched
  // off.
  auto* paint = belly->AddComponent<EnemyAIRandomTexture>();
  paint->mats = side.bellies;
  paint->EnemiesHead = Heads(b, head->transform(), side);
  Legs(b, h, side);
  if (look.shooter) Turret(b, h, side);

  auto* body = root->AddComponent<Rigidbody>();
  // Gravity and collisions do not move a kinematic body, so the walker goes where code puts it.
  body->SetIsKinematic(true);
  auto* capsule = root->AddComponent<CapsuleCollider>();
  capsule->SetRadius(kRadius);
  capsule->SetHeight(kHeight);
  // Raised by half its height, the capsule has its lower end at the root's origin, level with the
  // feet.
  capsule->SetCenter({0, kHeight / 2, 0});
  root->AddComponent<Animator>()->SetController(Controller());
  root->AddComponent<ModelPoser>();
  return root;
}

std::shared_ptr<const AnimatorController> AgentKit::Controller() {
  using S = AnimatorController::State;
  using T = AnimatorController::Transition;
  // Event times are fractions of the state's length, so ApplyDamage comes about 0.41 s into the
  // 0.9 s attack. There are no parameters, and the only transitions lead to Idle, so code has to
  // start Walk, Run, Attack, GetHit and Death directly. Death has no way out, and FinalDeath comes
  // near its end, after HideBody.
  static const auto controller = AnimatorController::Create(
      {.name = "Agent",
       .states = {S{.name = "Idle", .length = 1.6f, .events = {{0, "AfterAttack"}, {0.95f, "AfterIdle"}}},
                  S{.name = "Walk", .length = 0.9f},
                  S{.name = "Run", .length = 0.55f},
                  S{.name = "Attack", .length = 0.9f, .loop = false, .events = {{0.45f, "ApplyDamage"}}},
                  S{.name = "GetHit", .length = 0.45f, .loop = false, .events = {{0.9f, "AfterGetHit"}}},
                  S{.name = "Death",
                    .length = 1.2f,
                    .loop = false,
                    .events = {{0.6f, "HideBody"}, {0.95f, "FinalDeath"}}}},
       // The attack hands over to "Idle" at once, and "Idle" reports the attack over as it
       // starts: the next attack can then never be asked for while the last one still plays.
       .transitions = {T{.from = "Attack", .to = "Idle", .exitTime = 1.0f},
                       T{.from = "GetHit", .to = "Idle", .exitTime = 1.0f, .duration = 0.1f}}});
  return controller;
}

}  // namespace iron

/*
 * Turns the kit's player robot into an enemy, either a brawler or a shooter, and supplies the
 * animator controllers for both. Robot takes the model from ModelKit, swaps its materials for a
 * livery, adds a kinematic body, capsule, animator and poser, then hangs hit boxes on the limbs
 * and, for a shooter, a blaster on the right arm. The limbs are found by path, so the helpers rely
 * on ModelKit's joint names. The two controllers share their state and parameter names and differ
 * in what an attack state carries: an event that fires, or a behaviour.
 */
#include "scenes/kit/EnemyKit.h"

#include <array>
#include <string>

#include "enemies/AIAttackBehaviour.h"
#include "enemies/AIHitBoxDamage.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/kit/ModelPoser.h"

namespace iron {

namespace {

struct Colours {
  Color body, trim, eye;
};

// Indexed by the livery's numeric value, so the rows must keep the order of the Livery enum.
constexpr std::array<Colours, EnemyKit::kLiveries> kColours{{
    {Color(0.62f, 0.1f, 0.1f, 1), Color(0.2f, 0.2f, 0.22f, 1), Color(1, 0.25f, 0.1f, 1)},
    {Color(0.72f, 0.36f, 0.1f, 1), Color(0.25f, 0.2f, 0.16f, 1), Color(1, 0.85f, 0.2f, 1)},
    {Color(0.38f, 0.16f, 0.55f, 1), Color(0.15f, 0.15f, 0.2f, 1), Color(1, 0.3f, 0.8f, 1)},
    {Color(0.36f, 0.42f, 0.16f, 1), Color(0.18f, 0.2f, 0.14f, 1), Color(1, 0.4f, 0.15f, 1)},
}};

// One set of materials per livery for the whole run, so a hundred robots share three.
struct LiveryMaterials {
  std::shared_ptr<Material> body, trim, eye;
};

// The table for all liveries is filled on the first call and kept. The index is not range checked,
// so the livery must be a real enum value below kLiveries.
const LiveryMaterials& MaterialsOf(EnemyKit::Livery livery) {
  static const std::array<LiveryMaterials, EnemyKit::kLiveries> materials = [] {
    std::array<LiveryMaterials, EnemyKit::kLiveries> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
      // The number keeps the material names of different liveries apart.
      const std::string n = std::to_string(i);
      out[i] = {KitPalette::Solid("EnemyBody" + n, kColours[i].body),
                KitPalette::Solid("EnemyTrim" + n, kColours[i].trim),
                KitPalette::Solid("EnemyEye" + n, kColours[i].eye)};
    }
    return out;
  }();
  return materials[static_cast<std::size_t>(livery)];
}

// The kit robot wears the player's colours; an enemy swaps them for its livery.
void Repaint(GameObject& robot, EnemyKit::Livery livery) {
  // Parts are recognised by the identity of their shared palette material, not by name or colour.
  // A part painted with anything else keeps its paint, and a part given its own copy of a palette
  // material would be missed.
  const LiveryMaterials& to = MaterialsOf(livery);
  const Material* body = KitPalette::Get(KitPalette::kRobotBody).get();
  const Material* trim = KitPalette::Get(KitPalette::kRobotTrim).get();
  const Material* eye = KitPalette::Get(KitPalette::kEye).get();
  // The flag takes in inactive children too, so parts that are hidden now do not turn up later in
  // the player's colours.
  for (MeshRenderer* r : robot.GetComponentsInChildren<MeshRenderer>(true)) {
    // Read once before the swaps, so the three tests compare the original material and at most one
    // of them applies.
    const Material* m = r->sharedMaterial().get();
    if (m == body) r->SetSharedMaterial(to.body);
    if (m == trim) r->SetSharedMaterial(to.trim);
    if (m == eye) r->SetSharedMaterial(to.eye);
  }
}

// A part of a template model is a template too.
GameObject* Child(Scene& scene, Transform* parent, const char* name) {
  return parent->gameObject()->IsTemplate() ? scene.CreateTemplate(name, parent)
                                            : scene.CreateGameObject(name, parent);
}

// The box is an object of its own under the limb, so it follows the limb's motion and has its own
// layer, trigger and damage type. The offset is in the limb's local space.
AIHitBoxDamage* AddHitBox(Scene& scene, Transform* limb, const char* name, ColliderType type,
                          Vector3 at) {
  GameObject* box = Child(scene, limb, name);
  box->transform()->SetLocalPosition(at);
  box->SetLayer(EnemyKit::kLayer);
  auto* trigger = box->AddComponent<SphereCollider>();
  trigger->SetRadius(0.4f);
  trigger->SetIsTrigger(true);
  // Starts switched off, so merely brushing against an idle robot does no harm; the trigger has to
  // be enabled for the time of a blow.
  trigger->SetEnabled(false);
  auto* damage = box->AddComponent<AIHitBoxDamage>();
  damage->Type = type;
  return damage;
}

void AddHitBoxes(Scene& scene, GameObject& robot) {
  struct Box {
    const char* limb;
    const char* name;
    ColliderType type;
    Vector3 at;
  };
  // Paths run from the robot's root. The offsets lead from the elbow down to the hand and from the
  // knee down to the foot, the latter slightly forward.
  static constexpr Box kBoxes[] = {
      {"Hips/RightArm/RightForearm", "RightHandHitBox", ColliderType::RightHand, {0, -0.26f, 0}},
      {"Hips/LeftArm/LeftForearm", "LeftHandHitBox", ColliderType::LeftHand, {0, -0.26f, 0}},
      {"Hips/RightLeg/RightShin", "RightKickHitBox", ColliderType::RightKick, {0, -0.4f, 0.06f}},
      {"Hips/LeftLeg/LeftShin", "LeftKickHitBox", ColliderType::LeftKick, {0, -0.4f, 0.06f}},
  };
  for (const Box& b : kBoxes) {
    // A limb that is not found gets no hit box, and the others are still added.
    if (Transform* limb = robot.transform()->Find(b.limb)) {
      AddHitBox(scene, limb, b.name, b.type, b.at);
    }
  }
}

// Expects the livery's materials, because Repaint has already run by the time the blaster is
// added.
void AddBlaster(Scene& scene, GameObject& robot, const LiveryMaterials& m) {
  Transform* arm = robot.transform()->Find("Hips/RightArm/RightForearm");
  // Without the forearm there is neither a blaster nor a muzzle, so code that looks up the muzzle
  // must allow for its absence.
  if (arm == nullptr) return;
  // The blaster follows the robot in being a template or not, so a template robot does not get a
  // live part.
  ModelBuilder b(scene, "Blaster", {.parent = arm, .asTemplate = robot.IsTemplate()});
  b.root()->transform()->SetLocalPosition({0, -0.26f, 0.22f});
  b.Part("Barrel", PrimitiveType::Cube, m.trim, {}, {0.16f, 0.16f, 0.5f});
  b.Part("Tip", PrimitiveType::Cylinder, m.eye, {0, 0, 0.27f}, {0.1f, 0.03f, 0.1f}, {90, 0, 0});
  // The muzzle sits in front of the chest, clear of the robot's own capsule, so a shot never
  // starts inside its shooter.
  GameObject* muzzle = Child(scene, robot.transform(), EnemyKit::kMuzzle);
  // The muzzle hangs from the root and not from the arm, so the arm's swing does not move it. At
  // 0.95 ahead it clears the capsule's radius of 0.45 by half a unit; widening the capsule eats
  // into that gap.
  muzzle->transform()->SetLocalPosition({0.3f, 1.45f, 0.95f});
}

}  // namespace

GameObject* EnemyKit::Robot(Scene& scene, const ModelPlacement& placement, const Look& look) {
  GameObject* robot = ModelKit::Robot(scene, placement);
  robot->name = look.shooter ? "Enemy Shooter" : "Enemy Robot";
  robot->SetLayer(kLayer);
  robot->SetTag(kTag);
  robot->transform()->SetLocalScale(Vector3::one() * look.scale);
  Repaint(*robot, look.livery);
  auto* body = robot->AddComponent<Rigidbody>();
  // Kinematic, so forces and collisions do not push the robot about; its position is set by code.
  body->SetIsKinematic(true);
  auto* capsule = robot->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.45f);
  capsule->SetHeight(2.0f);
  // Half the height, so the capsule runs from the root at the feet up to 2.0.
  capsule->SetCenter({0, 1.0f, 0});
  robot->AddComponent<Animator>()->SetController(Controller(look.shooter));
  robot->AddComponent<ModelPoser>();
  AddHitBoxes(scene, *robot);
  if (look.shooter) AddBlaster(scene, *robot, MaterialsOf(look.livery));
  return robot;
}

// Returns one of two shared controllers. "Walk", "Hit", "Dead" and "Special" have no transition
// leading in, so code has to start them by state name, and renaming one breaks those calls.
std::shared_ptr<const AnimatorController> EnemyKit::Controller(bool shooter) {
  using P = AnimatorController::Parameter;
  using C = AnimatorController::Condition;
  using S = AnimatorController::State;
  using T = AnimatorController::Transition;
  static const auto make = [](bool shoots) {
    std::vector<S> states{
        {.name = "Idle", .length = 1.6f},
        {.name = "Walk", .length = 0.8f},
        {.name = "Hit", .length = 0.35f, .loop = false},
        {.name = "Dead", .length = 1.2f, .loop = false},
        // The special attack must report its end, or its robot would wait forever.
        {.name = "Special",
         .length = 2.4f,
         .loop = false,
         .events = {{0.2f, "StartFireThrow"}, {0.9f, "StopFireThrow"}}},
        {.name = "Punch", .length = 0.8f, .loop = false},
        {.name = "Kick", .length = 0.9f, .loop = false}};
    // "Hit", "Special", "Punch" and "Kick" run to their end and fall back to "Idle". The two blows
    // can start from any state, so they may interrupt what is playing.
    std::vector<T> transitions{{.from = "Hit", .to = "Idle", .exitTime = 1.0f, .duration = 0.1f},
                               {.from = "Special", .to = "Idle", .exitTime = 1.0f},
                               {.from = AnimatorController::kAnyState,
                                .to = "Punch",
                                .conditions = {C::If("Punch")},
                                .duration = 0.05f},
                               {.from = AnimatorController::kAnyState,
                                .to = "Kick",
                                .conditions = {C::If("Kick")},
                                .duration = 0.05f},
                               {.from = "Punch", .to = "Idle", .exitTime = 1.0f},
                               {.from = "Kick", .to = "Idle", .exitTime = 1.0f}};
    for (int n = 1; n <= 3; ++n) {
      // Gives "Attack1" to "Attack3", whose digit is the AttackNumber value that selects the
      // state. Any other number matches no transition and starts no attack.
      const std::string name = "Attack" + std::to_string(n);
      S attack{.name = name, .length = 1.1f, .loop = false};
      // A shooter thrusts its blaster and fires at the firing frame; its fists stay unarmed,
      // so its own shot never meets them.
      if (shoots) {
        attack.events = {{0.45f, "InstantiateBullet"}};
      } else {
        attack.behaviours = {MakeStateBehaviour<AIAttackBehaviour>()};
      }
      // The attack is moved away here, so the transitions below use the separate name string.
      states.push_back(std::move(attack));
      for (const char* from : {"Idle", "Walk"}) {
        // AttackEnter is a bool and, unlike a trigger, is not used up by the transition. Left
        // true, it starts another attack as soon as the robot is back in "Idle", so whoever sets
        // it must clear it.
        transitions.push_back({.from = from,
                               .to = name,
                               .conditions = {C::If("AttackEnter"), C::Equals("AttackNumber", n)},
                               .duration = 0.08f});
      }
      transitions.push_back({.from = name, .to = "Idle", .exitTime = 1.0f, .duration = 0.1f});
    }
    return AnimatorController::Create(
        {.name = "EnemyRobot",
         .parameters = {P::Int("AttackNumber"), P::Bool("AttackEnter"), P::Bool("AttackExit"),
                        P::Bool("MeleeAttack"), P::Bool("MeleeAttackExit"), P::Bool("Walk"),
                        P::Trigger("Punch"), P::Trigger("Kick")},
         .states = std::move(states),
         .transitions = std::move(transitions)});
  };
  // Both controllers are built on the first call, whichever kind is asked for, and robots of one
  // kind then share theirs.
  static const std::shared_ptr<const AnimatorController> melee = make(false);
  static const std::shared_ptr<const AnimatorController> shooting = make(true);
  return shooter ? shooting : melee;
}

}  // namespace iron

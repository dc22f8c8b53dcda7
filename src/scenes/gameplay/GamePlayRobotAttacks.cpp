/*
 * Equips the robot form with everything it fights with and ties it to the screen.
 * BuildRobotAttacks takes the robot and its control panel from the handler, and Wire finds the arm
 * and leg joints by name, hangs hit boxes and effects on them, then adds the RobotAttacks,
 * NovaEffect and Robot components that hold references to those parts. The buttons come last,
 * because each one listens to a component that must already exist. The effects on the robot are
 * built once and left switched off.
 */
#include "scenes/gameplay/GamePlayRobotAttacks.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/packages/AutoDestroy.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuilder.h"
#include "player/AreaBlast.h"
#include "player/Handler.h"
#include "player/KickPunchAttack.h"
#include "player/NovaEffect.h"
#include "player/Robot.h"
#include "player/RobotAttacks.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/CoolDownDial.h"
#include "scenes/gameplay/FireBallKit.h"
#include "scenes/gameplay/KeyButton.h"
#include "scenes/kit/EffectKit.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/SoundKit.h"

namespace iron {

namespace {

using L = UiLayout;

// What the robot's blows and blasts can hit.
constexpr int kTargets = GameLayers::Mask(GameLayers::kEnemy) | GameLayers::Mask(GameLayers::kProps) |
                         GameLayers::Mask(GameLayers::kTraffic) | GameLayers::Mask(GameLayers::kShips);
// Small enough to cover one fist or foot; the four limbs share this size.
constexpr float kHitBoxRadius = 0.38f;
constexpr float kFireBallSpeed = 28;
// Red marks the plain blows, kick and punch; purple marks the two specials that have a cooldown
// dial.
constexpr Color kAttackColor{0.85f, 0.25f, 0.2f, 0.92f};
constexpr Color kSpecialColor{0.55f, 0.25f, 0.85f, 0.92f};

// The splash sits on the striking limb, while the larger, faster impact below belongs to the point
// that was hit.
const EffectLook kSplash{.color = Color(1.0f, 0.85f, 0.4f, 1), .count = 16, .speed = 4,
                         .size = 0.3f, .lifetime = 0.35f, .radius = 0.15f};
const EffectLook kImpact{.color = Color(1.0f, 0.95f, 0.7f, 1), .count = 28, .speed = 7,
                         .size = 0.35f, .lifetime = 0.4f, .radius = 0.2f, .gravity = 0.5f};
const EffectLook kHandFire{.color = Color(1.0f, 0.5f, 0.1f, 1), .count = 40, .speed = 0.6f,
                           .size = 0.45f, .lifetime = 0.45f, .radius = 0.15f};
const EffectLook kBallTrail{.color = Color(1.0f, 0.45f, 0.1f, 1), .count = 60, .speed = 0.5f,
                            .size = 0.7f, .lifetime = 0.5f, .radius = 0.3f};
// Shared by the fire ball's blast and the heavy punch, so a change here alters both.
const EffectLook kExplosion{.color = Color(1.0f, 0.55f, 0.15f, 1), .count = 70, .speed = 10,
                            .size = 1.0f, .lifetime = 0.8f, .radius = 0.6f};
// Used for the super punch landing and the earth blast; ordinary landings raise kDust instead.
const EffectLook kShockwave{.color = Color(0.75f, 0.85f, 1.0f, 1), .count = 90, .speed = 14,
                            .size = 0.8f, .lifetime = 0.6f, .radius = 1.0f};
const EffectLook kDust{.color = Color(0.7f, 0.65f, 0.55f, 1), .count = 40, .speed = 5,
                       .size = 1.1f, .lifetime = 0.9f, .radius = 1.2f, .gravity = 0.3f};

// Searches depth first and counts the root itself, so when two joints share a name the first one
// in child order wins. Returns null for a null root or when nothing matches, which callers must
// check.
Transform* FindDeep(Transform* root, std::string_view name) {
  if (root == nullptr) return nullptr;
  if (root->gameObject()->name == name) return root;
  for (Transform* child : root->Children()) {
    if (Transform* found = FindDeep(child, name)) return found;
  }
  return nullptr;
}

// Builds a burst effect at a position local to its parent and returns it switched off. A null
// sound gives a silent effect with no AudioSource at all.
GameObject* EffectAt(Scene& scene, const std::string& name, Transform* parent, Vector3 local,
                     const EffectLook& look, std::shared_ptr<AudioClip> sound = nullptr) {
  GameObject* effect = scene.CreateGameObject(name, parent);
  effect->transform()->SetLocalPosition(local);
  EffectKit::Burst(*effect, look);
  if (sound) {
    auto* source = effect->AddComponent<AudioSource>();
    source->clip = std::move(sound);
    source->spatialBlend = 1;
    source->volume = 0.6f;
  }
  // Switched off only after its components are in place; whoever holds the reference has to
  // activate it before anything is seen.
  effect->SetActive(false);
  return effect;
}

// A trigger ball at a fist or foot, off until an attack clip arms it.
GameObject* HitBox(Scene& scene, Transform* limb, const std::string& name, Vector3 local,
                   const std::vector<Ref<GameObject>>& impacts) {
  GameObject* box = scene.CreateGameObject(name, limb);
  box->transform()->SetLocalPosition(local);
  // Keeps the ball from blocking raycasts that leave this layer out.
  box->SetLayer(GameLayers::kIgnoreRaycast);
  auto* ball = box->AddComponent<SphereCollider>();
  ball->SetRadius(kHitBoxRadius);
  // A trigger reports what it overlaps without pushing it, so the swinging limb doesn't shove
  // things or the robot itself about.
  ball->SetIsTrigger(true);
  auto* attack = box->AddComponent<KickPunchAttack>();
  attack->_Mask = kTargets;
  // The boxes hold the same three impact objects rather than sets of their own.
  attack->particleEffect = impacts;
  box->SetActive(false);
  return box;
}

// The thrown fire ball: a glowing ball that flies straight, bursts where it lands and burns
// what it hits.
GameObject* FireBallTemplate(Scene& scene) {
  // At speed 28 with a lifetime of 3, a ball that meets nothing covers about 84 units before it
  // goes.
  return BuildFireBallTemplate(scene, {.name = "Robot Fire Ball",
                                       .size = 0.7f,
                                       .speed = kFireBallSpeed,
                                       .damage = AreaBlast::kDamage,
                                       .mask = kTargets,
                                       .lifetime = 3,
                                       .trail = kBallTrail,
                                       .blast = kExplosion});
}

// Positions count from the panel's bottom right corner, so a more negative x lies further left.
// Buttons are 190 by 170 and the columns stand 210 apart (-380, -590, -800), which leaves gaps of
// 20; rows at 130 and 330 leave 30 between them. A new button should keep to this grid.
Button* AttackButton(Transform* panel, const std::string& name, const std::string& label,
                     Vector2 position, Color color, KeyCode key, PadButton pad) {
  Button* button = UiBuilder::CreateButton(panel, name, {L::BottomRight, L::BottomRight, L::Center,
                                                         position, {190, 170}},
                                           label, color);
  auto* keys = button->gameObject()->AddComponent<KeyButton>();
  keys->key = key;
  keys->padKey = KeyOf(pad);
  return button;
}

// The time a button stays switched off after a use, drawn over it.
void Dial(Button& button, float seconds) {
  CoolDownDial* dial = CoolDownDial::Attach(*button.gameObject(), button.transform());
  dial->button = &button;
  dial->seconds = seconds;
}

// Builds every attack part first and the buttons last, so a robot without a panel still gets its
// attacks.
void Wire(Scene& scene, GameObject& robot, Transform* panel) {
  Animator* animator = robot.GetComponent<Animator>();
  Transform* root = robot.transform();

  // These have no parent, so they don't move with the robot and can stay where a blow landed.
  std::vector<Ref<GameObject>> impacts;
  for (int i = 0; i < 3; ++i) {
    impacts.push_back(EffectAt(scene, "Hit Impact " + std::to_string(i + 1), nullptr, {}, kImpact,
                               SoundKit::Get().click));
  }

  auto* attacks = robot.AddComponent<RobotAttacks>();
  attacks->anim = animator;
  struct Limb {
    const char* joint;
    const char* name;
    Vector3 at;
    // Points at the RobotAttacks field this limb fills, which is why the component is added before
    // the table is made.
    Ref<GameObject>* splash;
  };
  // The offsets run down from the elbow or knee to the fist or foot. Row order is also the order
  // of the collider list: right hand, left hand, right leg, left leg.
  const Limb limbs[] = {{"RightForearm", "RightHand", {0, -0.28f, 0}, &attacks->splashParticleRHand},
                        {"LeftForearm", "LeftHand", {0, -0.28f, 0}, &attacks->splashParticleLHand},
                        {"RightShin", "RightLeg", {0, -0.4f, 0.08f}, &attacks->splashParticleRLeg},
                        {"LeftShin", "LeftLeg", {0, -0.4f, 0.08f}, &attacks->splashParticleLLeg}};
  for (const Limb& limb : limbs) {
    Transform* joint = FindDeep(root, limb.joint);
    // A model without this joint gets no box or splash for it, and the boxes after it move up one
    // place in the list.
    if (joint == nullptr) continue;
    attacks->collider.push_back(HitBox(scene, joint, std::string("Hit Box ") + limb.name, limb.at, impacts));
    *limb.splash = EffectAt(scene, std::string("Splash ") + limb.name, joint, limb.at, kSplash);
  }
  Transform* hand = FindDeep(root, "RightForearm");
  // Falls back to the robot's root, so the attacks hold a valid object even on a model without
  // that joint.
  GameObject* inHand = scene.CreateGameObject("Fire Ball In Hand", hand != nullptr ? hand : root);
  inHand->transform()->SetLocalPosition({0, -0.32f, 0});
  EffectKit::Glow(*inHand, kHandFire);
  inHand->SetActive(false);
  attacks->FireBallInHand = inHand;
  // Hung on the root and not on the hand, so the ball starts 1.4 up and 1 ahead whatever pose the
  // arm is in.
  GameObject* spawn = scene.CreateGameObject("Fire Ball Spawn", root);
  spawn->transform()->SetLocalPosition({0, 1.4f, 1.0f});
  attacks->spawnPoint = spawn->transform();
  attacks->FireBall = FireBallTemplate(scene);

  auto* nova = robot.AddComponent<NovaEffect>();
  nova->radius = 6;
  nova->power = 900;  // the engine's explosion force is a plain force over one step
  // The leaps scale with the character's own jump: a JumpPower of 10 would give 10 for a landing
  // jump and 16 for the super punch. Without the component, NovaEffect keeps its default values.
  if (auto* character = robot.GetComponent<ThirdPersonCharacter>()) {
    nova->landingJumpPower = character->JumpPower;
    nova->superPunchJumpPower = character->JumpPower * 1.6f;
  }
  // Makes an effect just above the robot's feet and hands back its particle system, not its
  // object. It relies on EffectKit::Burst putting that system on the object itself.
  auto landing = [&](const char* name, const EffectLook& look, std::shared_ptr<AudioClip> clip) {
    return EffectAt(scene, name, root, {0, 0.1f, 0}, look, std::move(clip))->GetComponent<ParticleSystem>();
  };
  nova->NovaBlast = landing("Landing Dust", kDust, nullptr);
  nova->jumpParticle = landing("Jump Landing", kDust, SoundKit::Get().footstep);
  nova->superPunch = landing("Super Punch Landing", kShockwave, SoundKit::Get().explosion);
  nova->earthParticle = landing("Earth Blast", kShockwave, nullptr);

  // The heavy punch reaches twice as far as the nova, 12 against 6, and pushes harder.
  auto* heavy = robot.AddComponent<Robot>();
  heavy->anim = animator;
  heavy->radius = 12;
  heavy->power = 1500;
  GameObject* punch = EffectKit::BurstTemplate(scene, "Heavy Punch Blast", kExplosion, 2);
  auto* punchSound = punch->AddComponent<AudioSource>();
  punchSound->clip = SoundKit::Get().explosion;
  punchSound->spatialBlend = 1;
  heavy->punchParticle = punch;

  if (panel == nullptr) return;
  // Pad X is the heavy punch's P (through the touch-input keys), so the kick takes the trigger.
  AttackButton(panel, "Kick", "KICK\nK", {-590, 130}, kAttackColor, KeyCode::K, PadButton::RightTrigger)
      ->AddMethodListener(attacks, "Kickit");
  // Listeners are found by method name, so renaming a method in RobotAttacks or NovaEffect means
  // changing the string here too.
  AttackButton(panel, "Punch", "PUNCH\nL", {-800, 130}, kAttackColor, KeyCode::L, PadButton::Y)
      ->AddMethodListener(attacks, "Punchit");
  Button* fireBall = AttackButton(panel, "Fire Ball", "FIRE BALL\nF", {-380, 330}, kSpecialColor,
                                  KeyCode::F, PadButton::B);
  fireBall->AddMethodListener(attacks, "FireBallAttack");
  attacks->FireBallButton = fireBall;
  // Uses the attack's own cooldown constant, so the dial and the button's wait can't drift apart.
  Dial(*fireBall, RobotAttacks::kFireBallCooldown);
  Button* super = AttackButton(panel, "Super Punch", "SUPER\nV", {-590, 330}, kSpecialColor,
                               KeyCode::V, PadButton::DPadDown);
  // This one goes to NovaEffect, unlike the other three buttons, which call RobotAttacks.
  super->AddMethodListener(nova, "SuperPunchClick");
  nova->superPunchButton = super;
  Dial(*super, NovaEffect::kSuperPunchCooldown);
}

}  // namespace

// Does nothing without a robot form; a missing panel is passed on as null and costs only the
// buttons.
void BuildRobotAttacks(Scene& scene, Handler& handler) {
  GameObject* robot = handler.Robot_Player.get();
  if (robot == nullptr) return;
  GameObject* panel = handler.RobotControls.get();
  Wire(scene, *robot, panel != nullptr ? panel->transform() : nullptr);
}

}  // namespace iron

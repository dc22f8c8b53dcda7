/*
 * Turns the animal's ball into a playable roller. BuildRolling puts a RollCtrlMobile on the body,
 * and each helper then builds one part (trails, attack sphere, sounds, button) and stores it in
 * that controller, which is the state they all share. The controller's timings have to be set
 * before the button is built, because the dial copies one of them.
 */
#include "scenes/gameplay/GamePlayRolling.h"

#include <array>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuilder.h"
#include "player/Handler.h"
#include "player/RollCtrlMobile.h"
#include "player/SpinAttack.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/CoolDownDial.h"
#include "scenes/gameplay/KeyButton.h"
#include "scenes/kit/AnimalModel.h"
#include "scenes/kit/EffectKit.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/SoundKit.h"

namespace iron {

namespace {

using L = UiLayout;

constexpr int kTargets = GameLayers::Mask(GameLayers::kEnemy) | GameLayers::Mask(GameLayers::kProps) |
                         GameLayers::Mask(GameLayers::kTraffic) | GameLayers::Mask(GameLayers::kShips);
// Reach of the spin, measured from the centre of the ball.
constexpr float kAttackRadius = 2.4f;
// The sphere's time on, followed below by the wait for the button, which is also what the dial
// shows.
constexpr float kAttackTime = 1.5f;
constexpr float kAttackReady = 4;
// One trail per selectable character, in the characters' order.
constexpr std::array<Color, 4> kTrails{Color(0.3f, 0.85f, 1.0f, 0.9f), Color(1.0f, 0.55f, 0.15f, 0.9f),
                                       Color(0.6f, 1.0f, 0.35f, 0.9f), Color(1.0f, 0.35f, 0.8f, 0.9f)};

const EffectLook kSpin{.color = Color(0.55f, 0.85f, 1.0f, 1), .count = 160, .speed = 3.5f,
                       .size = 0.55f, .lifetime = 0.35f, .radius = 1.6f};
const EffectLook kSparks{.color = Color(1.0f, 0.95f, 0.6f, 1), .count = 60, .speed = 6,
                         .size = 0.3f, .lifetime = 0.25f, .radius = 1.2f};
const EffectLook kStrike{.color = Color(0.7f, 0.9f, 1.0f, 1), .count = 40, .speed = 8,
                         .size = 0.5f, .lifetime = 0.4f, .radius = 0.3f};

// Adds the trails in the order of kTrails, so an index into roll.Trail is also a character's
// index. Adding a character means adding a colour.
void Trails(Scene& scene, GameObject& body, RollCtrlMobile& roll) {
  for (std::size_t i = 0; i < kTrails.size(); ++i) {
    GameObject* holder = scene.CreateGameObject("Trail " + std::to_string(i), body.transform());
    auto* trail = holder->AddComponent<TrailRenderer>();
    trail->time = 0.45f;
    trail->startWidth = AnimalModel::kBallRadius * 1.2f;
    trail->endWidth = 0;
    trail->startColor = kTrails[i];
    // The same colour at zero alpha, so the tail fades out without shifting in hue.
    trail->endColor = Color(kTrails[i].r, kTrails[i].g, kTrails[i].b, 0);
    // White leaves the tint to the trail's own start and end colours.
    trail->SetSharedMaterial(KitPalette::Solid("Roll Trail " + std::to_string(i), Color::white()));
    roll.Trail.emplace_back(trail);
  }
}

void AttackSphere(Scene& scene, GameObject& body, RollCtrlMobile& roll) {
  GameObject* sphere = scene.CreateGameObject("Spin Attack", body.transform());
  sphere->SetLayer(GameLayers::kIgnoreRaycast);
  auto* reach = sphere->AddComponent<SphereCollider>();
  reach->SetRadius(kAttackRadius);
  reach->SetIsTrigger(true);
  // Only the collider is off while the object stays active, so the spin is armed by enabling the
  // collider handed over below.
  reach->SetEnabled(false);
  auto* attack = sphere->AddComponent<SpinAttack>();
  attack->_Mask = kTargets;
  GameObject* strike = EffectKit::BurstTemplate(scene, "Spin Strike", kStrike, 1.5f);
  auto* crack = strike->AddComponent<AudioSource>();
  crack->clip = SoundKit::Get().click;
  crack->spatialBlend = 1;
  // Lets the crack sound as soon as a strike appears, with no separate call to play it.
  crack->playOnAwake = true;
  attack->impactEffect = strike;
  roll.Collider = reach;

  // What the player sees while the sphere is on: a whirl of light round the ball.
  GameObject* look = scene.CreateGameObject("Spin Glow", body.transform());
  // Both glows sit on one object, so a single switch shows or hides them together.
  EffectKit::Glow(*look, kSpin);
  EffectKit::Glow(*look, kSparks);
  look->SetActive(false);
  roll.attackEffect = look;
}

// Uses two sources so that a jump or attack sound doesn't cut off the looping rumble. Neither
// starts by itself.
void Sounds(GameObject& body, RollCtrlMobile& roll) {
  auto* rolling = body.AddComponent<AudioSource>();
  rolling->clip = SoundKit::Get().rolling;
  rolling->loop = true;
  rolling->playOnAwake = false;
  rolling->volume = 0.6f;
  roll.Source = rolling;
  auto* once = body.AddComponent<AudioSource>();
  once->playOnAwake = false;
  // Has no clip of its own; the jump and attack sounds are kept beside it in the controller.
  roll.EmptySource = once;
  roll.BallJump = SoundKit::Get().jump;
  roll.SpecialAttackSound = SoundKit::Get().laserHum;
}

// The button sits in a holder that stays on screen, so the dial shows while the button is away.
void SpinButton(Transform* panel, RollCtrlMobile& roll) {
  const L at{L::BottomRight, L::BottomRight, L::Center, {-380, 170}, {170, 170}};
  Image* holder = UiBuilder::CreatePanel(panel, "Spin Slot", at, Color(0.08f, 0.1f, 0.16f, 0.5f));
  // The holder is only a backdrop and must not catch touches.
  holder->raycastTarget = false;
  Button* button = UiBuilder::CreateButton(holder->transform(), "Spin", L::Fill(), "SPIN\nX",
                                           Color(0.3f, 0.6f, 0.95f, 0.92f));
  button->AddMethodListener(&roll, "SpecialEffect");
  auto* keys = button->gameObject()->AddComponent<KeyButton>();
  keys->key = KeyCode::X;
  keys->padKey = KeyOf(PadButton::X);
  // The controller gets the button and not its holder; hiding the holder would take the dial away
  // with it.
  roll.AttackButton = button->gameObject();
  CoolDownDial* dial = CoolDownDial::Attach(*holder->gameObject(), holder->transform());
  // The dial follows whether this object is hidden, where the robot's dials follow a button that
  // stays in view but is switched off.
  dial->hidden = button->gameObject();
  // Copied once, here, so a later change to the controller's wait won't reach the dial.
  dial->seconds = roll.waitforbuttonforactivate;
}

}  // namespace

void BuildRolling(Scene& scene, Handler& handler) {
  GameObject* animal = handler.Lizard_Player.get();
  GameObject* panel = handler.LizardControls.get();
  // The null checks come first because the child count needs a live animal. If any part is missing
  // nothing is added, neither trails nor attack.
  if (animal == nullptr || panel == nullptr || animal->transform()->ChildCount() < 2) {
    Debug::LogError("Rolling form: the animal, its body or its controls are missing, no touch controls");
    return;
  }
  // Child order matters: child 0 is the head and child 1 the rolling body. Reordering the model's
  // children would put the controller on the wrong one.
  GameObject* body = animal->transform()->GetChild(1)->gameObject();
  auto* roll = body->AddComponent<RollCtrlMobile>();
  roll->head = animal->transform()->GetChild(0);
  // Reaches 0.35 past the ball's surface when measured from its centre, so small bumps don't count
  // as leaving the ground.
  roll->m_GroundCheckDistance = AnimalModel::kBallRadius + 0.35f;
  roll->WaitToDisable = kAttackTime;
  roll->waitforbuttonforactivate = kAttackReady;
  Trails(scene, *body, *roll);
  AttackSphere(scene, *body, *roll);
  Sounds(*body, *roll);
  SpinButton(panel->transform(), *roll);
}

}  // namespace iron

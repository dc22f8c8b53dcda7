/*
 * Builds the flying dragon in two stages, because its attacks need the handler and on-screen
 * controls that come after the body. The first stage makes a root object that carries the physics
 * and flight, with a model child that carries the animator and what its clips call. The second
 * finds that model again through the handler, adds the attack component, and gives it a flame, a
 * fire ball template and an aim point. It then turns the robot's control panel into the dragon's.
 * When the form or its model is absent, the second stage does nothing.
 */
#include "scenes/gameplay/GamePlayDragon.h"

#include <string>

#include "enemies/Dragon.h"
#include "enemies/FireBall.h"
#include "enemies/dog.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/TouchButton.h"
#include "platform/packages/TouchPad.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "player/DragonFlight.h"
#include "player/Handler.h"
#include "player/PlayerHealthManager.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/DragonVoice.h"
#include "scenes/gameplay/FireBallKit.h"
#include "scenes/kit/DragonModel.h"
#include "scenes/kit/DragonPoser.h"
#include "scenes/kit/EffectKit.h"
#include "scenes/kit/SoundKit.h"

namespace iron {

namespace {

using L = UiLayout;

constexpr float kDragonMass = 250;
// With the lifetime below, a ball flying at constant speed covers 34 * 3.5 = 119 units before it
// expires.
constexpr float kFireBallSpeed = 34;
constexpr float kFireBallLifetime = 3.5f;
constexpr int kFireBallDamage = 100;
constexpr int kFlameDamage = 60;
constexpr Vector3 kFlameVolume{3.5f, 3.5f, 13};
constexpr float kThrowPitch = 14;  // degrees below the heading the balls fly
// What a fire ball bursts on: foes and the solid city. Traffic and ships answer their tags.
constexpr int kFireBallMask = GameLayers::Mask(GameLayers::kEnemy) | GameLayers::Mask(GameLayers::kGround) |
                              GameLayers::Mask(GameLayers::kBuildings) | GameLayers::Mask(GameLayers::kProps);
constexpr Color kAttackColor{0.85f, 0.25f, 0.2f, 0.92f};
constexpr Color kFlightColor{0.95f, 0.62f, 0.1f, 0.85f};

const EffectLook kFlame{.color = Color(1.0f, 0.45f, 0.08f, 1), .count = 320, .speed = 20, .size = 1.6f,
                        .lifetime = 0.8f, .radius = 0.2f};
const EffectLook kFlameCore{.color = Color(1.0f, 0.9f, 0.45f, 1), .count = 160, .speed = 15, .size = 0.8f,
                            .lifetime = 0.5f, .radius = 0.1f};
const EffectLook kBallTrail{.color = Color(1.0f, 0.5f, 0.1f, 1), .count = 120, .speed = 0.8f, .size = 1.4f,
                            .lifetime = 0.5f, .radius = 0.5f};
const EffectLook kBlast{.color = Color(1.0f, 0.55f, 0.15f, 1), .count = 90, .speed = 11, .size = 1.2f,
                        .lifetime = 0.8f, .radius = 0.8f};

// Searches depth first, starting with the root itself, and returns the first match, so with
// duplicate names the earlier branch wins. A null root or an absent name gives null.
Transform* FindDeep(Transform* root, std::string_view name) {
  if (root == nullptr) return nullptr;
  if (root->gameObject()->name == name) return root;
  for (Transform* child : root->Children()) {
    if (Transform* found = FindDeep(child, name)) return found;
  }
  return nullptr;
}

// The start-on-awake test must read source->clip, as the parameter has been moved from by then. A
// null clip gives a source that does not start by itself, which is how the voice uses it.
AudioSource* Sound(GameObject& at, std::shared_ptr<AudioClip> clip, bool loop, float volume) {
  auto* source = at.AddComponent<AudioSource>();
  source->clip = std::move(clip);
  source->loop = loop;
  source->volume = volume;
  source->spatialBlend = 1;
  source->playOnAwake = source->clip != nullptr;
  return source;
}

GameObject* FireBallTemplate(Scene& scene) {
  return BuildFireBallTemplate(scene, {.name = "Dragon Fire Ball",
                                       .size = 1.3f,
                                       .speed = kFireBallSpeed,
                                       .damage = kFireBallDamage,
                                       .mask = kFireBallMask,
                                       .lifetime = kFireBallLifetime,
                                       .trail = kBallTrail,
                                       .blast = kBlast});
}

// The breath: two jets from the mouth and the volume they burn, off until the clip lights it.
GameObject* FlameBreath(Scene& scene, Transform* mouth) {
  // Parented to the mouth, so the jets and the burning volume follow the head as it is animated.
  GameObject* flame = scene.CreateGameObject("Flame Breath", mouth);
  flame->SetLayer(GameLayers::kProjectiles);
  EffectKit::Jet(*flame, kFlame, 16);
  GameObject* core = scene.CreateGameObject("Flame Core", flame->transform());
  EffectKit::Jet(*core, kFlameCore, 8);
  auto* volume = flame->AddComponent<BoxCollider>();
  volume->SetSize(kFlameVolume);
  // Half the length forward, so the box runs from z = 0 at the mouth to z = 13 instead of reaching
  // back through the head.
  volume->SetCenter({0, 0, kFlameVolume.z / 2});
  volume->SetIsTrigger(true);
  MakeKinematicTrigger(*flame);
  auto* fire = flame->AddComponent<FireBall>();
  // Narrower than the fire ball's mask: the breath is set to look for enemies, not ground,
  // buildings or props.
  fire->_Mask = GameLayers::Mask(GameLayers::kEnemy);
  fire->AttackName = FireBall::kFlameVolume;
  fire->EnemyDamageAmount = kFlameDamage;
  fire->IsDestroyAble = false;
  Sound(*flame, SoundKit::Get().breath, true, 0.8f);
  // Switched off last, once the jets, trigger and sound are in place; the attack component
  // receives this object and not a template.
  flame->SetActive(false);
  return flame;
}

// The position is the button's centre measured from the panel's bottom-right corner, so {-600,
// 150} is 600 to the left and 150 up.
Button* ActionButton(Transform* panel, const std::string& name, const std::string& label, Vector2 at, Color color) {
  return UiBuilder::CreateButton(panel, name, {L::BottomRight, L::BottomRight, L::Center, at, {190, 170}}, label,
                                 color);
}

// Changes just the caption, so the button keeps its existing behaviour. Inactive children are
// searched too, so this works while the panel is hidden; a missing button or text is passed over
// silently.
void Relabel(Transform* panel, std::string_view button, const std::string& label) {
  if (Transform* found = FindDeep(panel, button)) {
    if (Text* text = found->gameObject()->GetComponentInChildren<Text>(true)) text->text = label;
  }
}

// The look pad turns the dragon; hidden while it breathes fire, as the dragon hangs still.
GameObject* LookPad(Transform* panel) {
  Image* pad = UiBuilder::CreatePanel(panel, "Look Pad", {L::Right, L::Right, L::Right, {0, 120}, {560, 420}},
                                      Color(1, 1, 1, 0.04f));
  pad->gameObject()->AddComponent<TouchPad>()->sensitivity = 0.05f;
  // First among its siblings, the pad lies beneath the buttons, so they stay visible and get their
  // own touches where they overlap it.
  pad->transform()->SetAsFirstSibling();
  return pad->gameObject();
}

// Reuses the robot's panel: Jump and Sprint stay and are renamed, while the attacks, dive and wing
// beat are added. Without the panel the dragon has no look pad either.
void Controls(Handler& handler, Dragon& dragon) {
  GameObject* panel = handler.RobotControls.get();
  if (panel == nullptr) return;
  Transform* at = panel->transform();
  dragon.touch_TrackPad = LookPad(at);
  Relabel(at, "Jump", "UP\nSpace");
  Relabel(at, "Sprint", "FAST\nShift");
  // The attacks are bound by method name, so renaming the method on Dragon must be matched by
  // these strings; the compiler does not check them.
  ActionButton(at, "Flame", "FLAME\nF", {-600, 150}, kAttackColor)->AddMethodListener(&dragon, "FlameAttack");
  ActionButton(at, "Fire Ball", "FIRE BALL\nE", {-600, 350}, kAttackColor)->AddMethodListener(&dragon, "FireBall");
  Button* dive = ActionButton(at, "Dive", "DOWN\nC", {-170, 380}, kFlightColor);
  // Dive and beat go through a TouchButton and its key, with no listener, so whatever reads them
  // needs that component.
  dive->gameObject()->AddComponent<TouchButton>()->key = KeyCode::C;
  Button* beat = ActionButton(at, "Wing Beat", "BEAT\nJ", {-380, 330}, kFlightColor);
  beat->gameObject()->AddComponent<TouchButton>()->key = KeyCode::J;
}

}  // namespace

// Relies on the kit model having a child called Model, which is used without a check. The second
// stage looks for the same child, so its name must not change.
GameObject* BuildDragonForm(Scene& scene, Vector3 at) {
  GameObject* dragon = DragonModel::Build(scene, {.position = at});
  dragon->name = "Dragon_Player";
  dragon->SetTag("Player");
  dragon->SetLayer(GameLayers::kPlayer);
  auto* body = dragon->AddComponent<SphereCollider>();
  body->SetRadius(DragonModel::kBodyRadius);
  body->SetCenter({0, DragonModel::kBodyHeight, 0});
  auto* rb = dragon->AddComponent<Rigidbody>();
  rb->SetMass(kDragonMass);
  // Gravity is off so the body does not sink while it hovers, and frozen rotation keeps collisions
  // from tipping it over.
  rb->SetUseGravity(false);
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  // The animator, its pose and everything its clips call live on the model, at the body's
  // centre, apart from the body that flies.
  GameObject* model = dragon->transform()->Find("Model")->gameObject();
  auto* animator = model->AddComponent<Animator>();
  animator->SetController(DragonModel::Controller());
  model->AddComponent<DragonPoser>();
  model->AddComponent<dog>()->anim = animator;
  auto* voice = model->AddComponent<DragonVoice>();
  // No clip is set, so this source stays quiet at the start; the roar is handed to the voice
  // component separately.
  voice->voice = Sound(*model, nullptr, false, 1);
  voice->roar = SoundKit::Get().roar;
  auto* flight = dragon->AddComponent<DragonFlight>();
  flight->model = model->transform();
  flight->anim = animator;
  dragon->AddComponent<PlayerHealthManager>();
  dragon->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Player;
  return dragon;
}

// Call once for a form, as each call would add another attack component, flame and set of buttons.
void BuildDragonAttacks(Scene& scene, Handler& handler) {
  GameObject* form = handler.Robot_Player.get();
  if (form == nullptr) return;
  Transform* model = form->transform()->Find("Model");
  if (model == nullptr) return;
  auto* dragon = model->gameObject()->AddComponent<Dragon>();
  dragon->anim = model->gameObject()->GetComponent<Animator>();
  dragon->_Dragon = form;  // the body that hangs still while it breathes
  Transform* mouth = FindDeep(form->transform(), "Mouth");
  // With no mouth bone the flame hangs from the form's root, so the attack still has an object to
  // switch on.
  dragon->particle = FlameBreath(scene, mouth != nullptr ? mouth : form->transform());
  dragon->fireBall = FireBallTemplate(scene);
  GameObject* aim = scene.CreateGameObject("Fire Ball Aim", form->transform());
  // The aim hangs from the body and not the head, so the swing of the neck does not change the
  // direction of a throw.
  aim->transform()->SetLocalPosition({0, DragonModel::kBodyHeight, 0});
  // At 14 degrees a ball of speed 34 moves about 33 forward and 8.2 down each second, so it comes
  // down on foes below the flying dragon.
  aim->transform()->SetLocalRotation(Quaternion::Euler(kThrowPitch, 0, 0));
  dragon->fireBallSpawn = aim;
  Controls(handler, *dragon);
  // The dragon does not change form: no transform buttons.
  if (GameObject* changes = handler.RobotPlayerTransformButtons.get()) changes->SetActive(false);
}

}  // namespace iron

#include "scenes/gameplay/GamePlayAimShoot.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/packages/FollowCamera.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/TouchButton.h"
#include "platform/packages/WeaponSwitcher.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Debug.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"
#include "player/Handler.h"
#include "scenes/GameLayers.h"
#include "scenes/kit/EffectKit.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/SoundKit.h"
#include "weapons/Bullet.h"
#include "weapons/BulletsTracker.h"
#include "weapons/Despawn.h"
#include "weapons/IKControl.h"
#include "weapons/aimNshoot.h"
#include "weapons/aimNshootInput.h"

namespace iron {

namespace {

using L = UiLayout;
using P = PrimitiveType;
using Axis = aimNshoot::RotationAxis;

// What the aiming ray stops on and the bullets hurt.
constexpr int kTargets = GameLayers::Mask(GameLayers::kEnemy) | GameLayers::Mask(GameLayers::kProps) |
                         GameLayers::Mask(GameLayers::kTraffic) | GameLayers::Mask(GameLayers::kShips);
constexpr float kDamage = 30;
// A bullet leaves at 50 m/s: the shot's force over one physics step on this mass.
constexpr float kBulletMass = 0.4f;
// A player who has spent every round starts the next level with a fresh clip.
constexpr int kFreshClip = 100;
constexpr int kPoolBullets = 24;
constexpr Color kRifle{0.12f, 0.13f, 0.15f, 1};
constexpr Color kButton{0.2f, 0.55f, 0.35f, 0.9f};

const EffectLook kImpact{.color = Color(1.0f, 0.85f, 0.45f, 1), .count = 18, .speed = 5,
                         .size = 0.28f, .lifetime = 0.3f, .radius = 0.1f, .gravity = 0.4f};
const EffectLook kFlash{.color = Color(1.0f, 0.92f, 0.55f, 1), .count = 16, .speed = 4,
                        .size = 0.35f, .lifetime = 0.12f, .radius = 0.05f};

GameObject* Part(Scene& scene, const std::string& name, Transform* parent, P shape, Vector3 at,
                 Vector3 size, const std::shared_ptr<Material>& look, bool asTemplate = false) {
  GameObject* part = asTemplate ? scene.CreateTemplate(name, parent) : scene.CreateGameObject(name, parent);
  part->transform()->SetLocalPosition(at);
  part->transform()->SetLocalScale(size);
  part->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(shape));
  part->AddComponent<MeshRenderer>()->SetSharedMaterial(look);
  return part;
}

GameObject* Child(Scene& scene, const std::string& name, Transform* parent, Vector3 at, Vector3 euler = {}) {
  GameObject* child = scene.CreateGameObject(name, parent);
  child->transform()->SetLocalPosition(at);
  child->transform()->SetLocalRotation(Quaternion::Euler(euler));
  return child;
}

// A rifle along +z: stock, body and barrel.
void RifleModel(Scene& scene, Transform* at) {
  const auto metal = KitPalette::Solid("Rifle", kRifle);
  Part(scene, "Rifle Body", at, P::Cube, {0, 0, 0.1f}, {0.12f, 0.16f, 0.6f}, metal);
  Part(scene, "Rifle Barrel", at, P::Cube, {0, 0.03f, 0.55f}, {0.05f, 0.05f, 0.5f}, metal);
  Part(scene, "Rifle Stock", at, P::Cube, {0, -0.04f, -0.3f}, {0.1f, 0.2f, 0.25f}, metal);
  Part(scene, "Rifle Sight", at, P::Cube, {0, 0.12f, 0.1f}, {0.04f, 0.06f, 0.12f},
       KitPalette::Solid("Rifle Sight", Color(0.9f, 0.3f, 0.2f, 1)));
}

GameObject* ImpactTemplate(Scene& scene) {
  GameObject* impact = scene.CreateTemplate("Bullet Impact");
  EffectKit::Burst(*impact, kImpact)->main.playOnAwake = true;
  impact->AddComponent<Despawn>()->Time = 1.5f;
  return impact;
}

GameObject* BulletTemplate(Scene& scene, GameObject* impact) {
  GameObject* round = scene.CreateTemplate("Rifle Bullet");
  round->SetLayer(GameLayers::kProjectiles);
  auto* ball = round->AddComponent<SphereCollider>();
  ball->SetRadius(0.1f);
  ball->SetIsTrigger(true);
  auto* body = round->AddComponent<Rigidbody>();
  body->SetMass(kBulletMass);
  body->SetUseGravity(false);
  Part(scene, "Tracer", round->transform(), P::Sphere, {}, {0.1f, 0.1f, 0.5f},
       KitPalette::Solid("Rifle Tracer", Color(1.0f, 0.9f, 0.4f, 1)), true);
  auto* streak = round->AddComponent<TrailRenderer>();
  streak->time = 0.12f;
  streak->startWidth = 0.09f;
  streak->startColor = Color(1.0f, 0.85f, 0.4f, 0.9f);
  streak->endColor = Color(1.0f, 0.6f, 0.2f, 0);
  streak->SetSharedMaterial(KitPalette::Solid("Rifle Streak", Color::white()));
  auto* bullet = round->AddComponent<Bullet>();
  bullet->ImpactEffect = impact;
  return round;
}

// The rounds the player carries, kept between runs; none left means a fresh clip.
void StockRounds() {
  if (StoredSettings::GetInt(aimNshoot::kBulletsKey, 0) > 0) return;
  StoredSettings::SetInt(aimNshoot::kBulletsKey, kFreshClip);
}

void Rigs(Scene& scene, GameObject& robot, aimNshoot& aim, IKControl& hands) {
  Transform* root = robot.transform();
  // In hand while aiming: the stock at the right shoulder, the barrel beside the view, so it
  // points within a degree of what the crosshair is on. The shoulder faces backwards so that the
  // pitch the look gives the spine (about its x axis) raises the barrel as the view rises.
  GameObject* fps = Child(scene, "Aim Rig", root, {0.3f, 1.6f, 0.25f}, {0, 180, 0});
  GameObject* spine = Child(scene, "Aim Spine", fps->transform(), {});
  GameObject* rifle = Child(scene, "Rifle", spine->transform(), {}, {0, 180, 0});
  GameObject* pivot = Child(scene, "Rifle Pivot", rifle->transform(), {});
  RifleModel(scene, pivot->transform());
  GameObject* muzzle = Child(scene, "Rifle Muzzle", pivot->transform(), {0, 0.03f, 0.85f});
  ParticleSystem* flash = EffectKit::Burst(*muzzle, kFlash);
  // The right hand on the grip behind the body, the left under the barrel: the left arm is too
  // short for it and reaches as far as it goes.
  hands.RightHandIK = {1, 1, Child(scene, "Right Grip", pivot->transform(), {0, -0.12f, 0})->transform()};
  hands.LeftHandIK = {1, 1, Child(scene, "Left Grip", pivot->transform(), {0, -0.08f, 0.35f})->transform()};
  fps->SetActive(false);

  GameObject* holster = Child(scene, "Holstered Rifle", root, {0.05f, 1.45f, -0.3f}, {0, 0, 60});
  RifleModel(scene, holster->transform());

  GameObject* view = Child(scene, "Aim Camera", root, {0.95f, 2.15f, -2.6f});
  aim._aim.CameraPosition = view->transform();
  aim._aim.Gun = rifle;
  aim._shoot.FPS = fps;
  aim._shoot.RaycastPoint = view->transform();
  aim._shoot.SpawnPosition = muzzle->transform();
  aim._shoot.MuzzleFlash = flash;
  aim._TPS = holster;
  aim.totalGuns = {pivot};
  aim._updownLook.MiddleSpine = spine->transform();
  auto* source = muzzle->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 0.5f;
  aim.shotSource = source;
  aim.shotSound = SoundKit::Get().shot;
}

// The robot's arms, elbows out and down; a punch, a throw or a super punch takes the hands off
// the gun until it is over.
void Arms(GameObject& robot, IKControl& hands) {
  auto arm = [&](const std::string& side, Vector3 hint) {
    Transform* upper = robot.transform()->Find("Hips/" + side + "Arm");
    Transform* lower = upper != nullptr ? upper->Find(side + "Forearm") : nullptr;
    Transform* fist = lower != nullptr ? lower->Find("Fist") : nullptr;
    if (fist == nullptr) Debug::LogError("Aim and shoot: the robot has no " + side + " arm to hold the rifle");
    return IKControl::Arm{upper, lower, fist, hint};
  };
  hands.LeftArm = arm("Left", {-1, -0.8f, -0.4f});
  hands.RightArm = arm("Right", {1, -0.8f, -0.4f});
  hands.freeHandStates = {"Punch", "MediumPunch", "BigPunch", "FireBall", "SuperPunch", "MoveAttack"};
}

void Look(aimNshoot& aim) {
  // The view rests a little down the street (the ray meets the road some 30 m ahead) and rises
  // to 26 degrees up; the rifle follows it.
  aim._updownLook._axisSpine = Axis::X;
  aim._updownLook._axisCam = Axis::X;
  aim._updownLook.AimVector = {-4, 0, 0};
  aim._updownLook.CameraOffset = {4, 0, 0};
  aim._updownLook.rotationSpeed = 0.6f;
  aim._updownLook.LerpSpeed = 12;
  aim._sidewayLook.rotationSpeed = 1.5f;
  aim._sidewayLook.LerpSpeed = 12;
}

Transform* Hud(const Handler& h) {
  const Image* cross = h.cosshairImage.get();
  return cross != nullptr ? cross->transform()->Parent() : nullptr;
}

void Crosshair(Transform* hud, aimNshoot& aim) {
  Image* dot = UiBuilder::CreatePanel(hud, "Aim Crosshair", L::At(L::Center, {0, 0}, {16, 16}), Color::white());
  dot->raycastTarget = false;
  for (const Vector2 tick : {Vector2(0, 40), Vector2(0, -40), Vector2(40, 0), Vector2(-40, 0)}) {
    const bool upright = tick.x == 0;
    Image* t = UiBuilder::CreatePanel(dot->transform(), "Aim Tick",
                                      L::At(L::Center, tick, upright ? Vector2(5, 28) : Vector2(28, 5)),
                                      Color(1, 1, 1, 0.9f));
    t->raycastTarget = false;
  }
  dot->gameObject()->SetActive(false);
  aim._shoot.Crosshair = dot->transform();
}

// Above the move stick, for the left thumb: the right one has the attacks.
void Controls(Transform* panel) {
  constexpr Vector2 corner = L::BottomLeft;
  auto hold = [&](const std::string& label, const std::string& input, Vector2 at) {
    Button* button = UiBuilder::CreateButton(panel, label, {corner, corner, L::Center, at, {190, 170}},
                                             label, kButton);
    button->gameObject()->AddComponent<TouchButton>()->buttonName = input;
  };
  hold("AIM\nZ", "Zoom", {170, 560});
  hold("FIRE\nCtrl", "Fire", {390, 560});
  Image* back = UiBuilder::CreatePanel(panel, "Rounds Panel", {corner, corner, L::Center, {280, 690}, {190, 60}},
                                       Color(0.08f, 0.1f, 0.16f, 0.7f));
  UiBuilder::CreateText(back->transform(), "Rounds Label", L::At(L::Left, {10, 0}, {90, 50}), "AMMO", 22,
                        Text::Anchor::MiddleLeft);
  Text* count = UiBuilder::CreateText(back->transform(), "Rounds", L::At(L::Right, {-10, 0}, {90, 50}), "0", 30,
                                      Text::Anchor::MiddleRight, Color(1.0f, 0.85f, 0.4f, 1));
  back->gameObject()->AddComponent<BulletsTracker>()->BulletAmount = count;
}

}  // namespace

void BuildAimShoot(Scene& scene, Handler& handler) {
  GameObject* robot = handler.Robot_Player.get();
  GameObject* panel = handler.RobotControls.get();
  Transform* hud = Hud(handler);
  if (robot == nullptr || panel == nullptr || hud == nullptr) {
    Debug::LogError("Aim and shoot: the robot, its controls or the HUD is missing, no aim mode");
    return;
  }
  StockRounds();
  GameObject* impact = ImpactTemplate(scene);
  GameObject* bullet = BulletTemplate(scene, impact);
  ObjectPool::AddPool(aimNshoot::kPool, bullet, kPoolBullets);
  ObjectPool::AddPool(aimNshoot::kPool, impact, kPoolBullets / 2);

  robot->AddComponent<WeaponSwitcher>();
  // The input first, so a press reaches the controller in the frame it is read.
  robot->AddComponent<aimNshootInput>();
  auto* aim = robot->AddComponent<aimNshoot>();
  // The hands last: they bend the arms the pose has placed to the gun the look has turned.
  auto* hands = robot->AddComponent<IKControl>();
  Arms(*robot, *hands);
  aim->_shoot.Mask = kTargets;
  aim->_shoot.Bullet = bullet;
  aim->_shoot.DamageAmount = kDamage;
  aim->_tpsCamera.TPSCameraPosition = robot->transform();
  if (GameObject* rig = handler.RobotCamera.get()) aim->_cam = rig->GetComponent<FollowCamera>();
  aim->Change_button = handler.RobotPlayerTransformButtons;
  Rigs(scene, *robot, *aim, *hands);
  Look(*aim);
  Crosshair(hud, *aim);
  Controls(panel->transform());
}

}  // namespace iron

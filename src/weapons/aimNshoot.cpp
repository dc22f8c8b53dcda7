/*
 * Runs a character's aim mode, view and shooting from the values in _inputs. Update toggles the
 * aim, takes the fire input and picks the gun; LateUpdate places the camera and turns the view;
 * FixedUpdate shows the crosshair and, while rounds remain, casts the aim ray and fires. The
 * static accessors go through the one registered instance, and a limited round count is carried in
 * StoredSettings.
 */
#include "weapons/aimNshoot.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/packages/FollowCamera.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/ShotQuery.h"
#include "platform/packages/WeaponSwitcher.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Debug.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/Image.h"
#include "weapons/Bullet.h"

namespace iron {

namespace {

// Brings each angle into the range from 0 up to 360, so -30 becomes 330.
Vector3 Wrapped(Vector3 euler) {
  return {Mathf::Repeat(euler.x, 360), Mathf::Repeat(euler.y, 360), Mathf::Repeat(euler.z, 360)};
}

// The cap at 1 stops a long frame from overshooting the target: 0.05 s at speed 10 gives 0.5, but
// 0.2 s gives 1, not 2.
float Smoothing(float dt, float lerpSpeed) { return std::clamp(dt * lerpSpeed, 0.0f, 1.0f); }

}  // namespace

void aimNshoot::InputValue::AssignValue(bool _Aim, bool _Fire, float _TouchPadMouseX,
                                        float _TouchPadMouseY) {
  Aim = _Aim;
  Fire = _Fire;
  TouchPadMouseX = _TouchPadMouseX;
  TouchPadMouseY = _TouchPadMouseY;
}

bool aimNshoot::Aiming() {
  const aimNshoot* shared = Instance.get();
  return shared != nullptr && shared->isAiming;
}

void aimNshoot::SetAiming(bool aiming) {
  if (aimNshoot* shared = Instance.get()) shared->isAiming = aiming;
}

int aimNshoot::CurrentBullets() {
  const aimNshoot* shared = Instance.get();
  return shared != nullptr ? shared->_shoot.CurrentBullets : 0;
}

void aimNshoot::SetCurrentBullets(int rounds) {
  if (aimNshoot* shared = Instance.get()) shared->_shoot.CurrentBullets = std::max(rounds, 0);
}

Vector3 aimNshoot::Axis(RotationAxis axis) {
  switch (axis) {
    case RotationAxis::X: return Vector3::right();
    case RotationAxis::Y: return Vector3::up();
    case RotationAxis::Z: return Vector3::forward();
  }
  return Vector3::up();
}

void aimNshoot::Awake() {
  // The first instance to wake keeps the slot; later ones leave it alone.
  if (!Instance) Instance = this;
}

// Switching only the controller off keeps the aim; putting the whole character away (a form
// change) ends it, or the view would stay mounted on a hidden character and the crosshair up.
void aimNshoot::OnDisable() {
  if (gameObject()->ActiveInHierarchy() || !isAiming) return;
  isAiming = false;
  isShooting = false;
  // PlaceView reads isAiming, so the flag has to be cleared before this call for the camera to
  // leave its mount.
  PlaceView();
  if (Transform* mark = _shoot.Crosshair.get()) mark->gameObject()->SetActive(false);
}

void aimNshoot::OnDestroy() {
  // A second instance going away must not unregister the one in use.
  if (Instance.get() == this) Instance.Reset();
}

void aimNshoot::OnEnable() {
  if (!_cam) {
    if (Camera* view = Camera::main()) _cam = view->GetComponent<FollowCamera>();
  }
  if (FollowCamera* follow = _cam.get(); follow != nullptr && _tpsCamera.TPSCameraPosition) {
    follow->target = _tpsCamera.TPSCameraPosition;
  }
  if (_shoot.InfiniteBullets) {
    // FixedUpdate refuses to shoot at zero rounds, so an endless gun needs a count too; Shoot
    // returns before taking from it.
    _shoot.CurrentBullets = kInfiniteRounds;
    return;
  }
  const int stored = StoredSettings::GetInt(kBulletsKey, 0);
  if (stored < 0) {
    // A count below nothing can only be a damaged setting: no rounds, and said once.
    Debug::LogWarning(std::string("Stored setting \"") + kBulletsKey + "\" holds " +
                      std::to_string(stored) + " rounds; taken as 0");
    // Writing the 0 back keeps the same warning from returning at the next enable.
    StoredSettings::SetInt(kBulletsKey, 0);
  }
  _shoot.CurrentBullets = std::max(stored, 0);
}

void aimNshoot::Start() {
  _anim = GetComponent<Animator>();
  if (!_cam) {
    if (Camera* view = Camera::main()) _cam = view->GetComponent<FollowCamera>();
  }
  if (Transform* mark = _shoot.Crosshair.get()) Crosshair = mark->GetComponent<Image>();
}

void aimNshoot::Update() {
  // The aim flips on every frame that has Aim set, so the input must last one frame; held for two,
  // it would switch on and straight off again.
  if (_inputs.Aim) {
    isAiming = !isAiming;
    if (GameObject* change = Change_button.get()) change->SetActive(!isAiming);
  }
  isShooting = _inputs.Fire;
  if (Animator* anim = _anim.get()) anim->SetBool("Aim", isAiming);
  ChooseGun();
}

void aimNshoot::ChooseGun() {
  const WeaponSwitcher* switcher = GetComponent<WeaponSwitcher>();
  const int index = switcher != nullptr ? switcher->current : 0;
  if (index < 0 || index >= static_cast<int>(totalGuns.size())) {
    // One warning covers a run of bad indices; a valid index arms it again.
    if (!warnedGun_) {
      Debug::LogWarning("aimNshoot on '" + gameObject()->name + "': weapon " +
                        std::to_string(index) + " has no gun in totalGuns");
    }
    warnedGun_ = true;
    _Gun.Reset();
    return;
  }
  warnedGun_ = false;
  _Gun = totalGuns[static_cast<std::size_t>(index)];
}

Transform* aimNshoot::ViewTransform() const {
  const FollowCamera* follow = _cam.get();
  return follow != nullptr ? follow->transform() : nullptr;
}

void aimNshoot::LateUpdate() {
  PlaceView();
  const float dt = iron::Time::DeltaTime();
  if (isAiming) LookUpDown(dt);
  if (UseSwipe || isAiming) LookSideways(dt);
}

void aimNshoot::PlaceView() {
  if (GameObject* fps = _shoot.FPS.get()) fps->SetActive(isAiming);
  if (GameObject* tps = _TPS.get()) tps->SetActive(!isAiming);
  Transform* view = ViewTransform();
  if (view == nullptr) return;
  Transform* mount = _aim.CameraPosition.get();
  if (isAiming && mount != nullptr) {
    // Following has to stop while the camera is mounted, or it would compete with the mount for
    // the camera's position.
    _cam->follow = false;
    if (view->Parent() != mount) view->SetParent(mount, false);
    view->SetLocalPosition(Vector3::zero());
    view->SetLocalRotation(Quaternion::identity());
    return;
  }
  // Keeping the world pose lets the camera start following from where it is instead of jumping.
  if (view->Parent() != nullptr) view->SetParent(nullptr, true);
  _cam->follow = true;
}

void aimNshoot::LookUpDown(float dt) {
  UpDownLook& look = _updownLook;
  // Closes part of the gap to the input each frame: from 0 towards 4 with a factor of 0.5, the
  // value goes to 2, then 3.
  mouseY += (_inputs.TouchPadMouseY - mouseY) * Smoothing(dt, look.LerpSpeed);
  // Clamping the stored angle itself means that pushing past a limit builds up no surplus to be
  // undone on the way back.
  Y = std::clamp(Y + look.rotationSpeed * mouseY, look.ClampY.x, look.ClampY.y);
  if (Transform* spine = look.MiddleSpine.get()) {
    spine->SetLocalRotation(Quaternion::Euler(Axis(look._axisSpine) * Y + look.AimVector));
  }
  // The mount takes the same Y as the spine, so view and body tilt together, each about its own
  // axis and with its own offset.
  if (Transform* mount = _aim.CameraPosition.get()) {
    Vector3 pitch = Axis(look._axisCam) * Y;
    if (look.useInverseCamRotation) pitch = -pitch;
    mount->SetLocalRotation(Quaternion::Euler(pitch + look.CameraOffset));
  }
}

void aimNshoot::LookSideways(float dt) {
  SidewayLook& look = _sidewayLook;
  const float t = Smoothing(dt, look.LerpSpeed);
  mouseX += (_inputs.TouchPadMouseX - mouseX) * t;
  mouseY += (_inputs.TouchPadMouseY - mouseY) * t;
  const Vector3 own = Wrapped(transform()->LocalEulerAngles());
  GameObject* gun = _Gun.get();
  if (gun != nullptr) UpdownCurrentRotation = Wrapped(gun->transform()->LocalEulerAngles());
  SidewayRotationAngle = own + Axis(look._axis) * (mouseX * look.rotationSpeed);
  if (look._axis == RotationAxis::Y) {
    UpDownRotationAngle = UpdownCurrentRotation;
    // From x 10 with rotationSpeed 3, a mouseY of 2 gives 4, while -2 gives 16, which is held at
    // 15.
    UpDownRotationAngle.x = std::clamp(UpdownCurrentRotation.x - mouseY * look.rotationSpeed, 0.0f, 15.0f);
  }
  transform()->SetLocalRotation(Quaternion::Euler(SidewayRotationAngle));
  if (gun != nullptr) gun->transform()->SetLocalRotation(Quaternion::Euler(UpDownRotationAngle));
}

void aimNshoot::FixedUpdate() {
  GameObject* mark = _shoot.Crosshair ? _shoot.Crosshair->gameObject() : nullptr;
  if (!isAiming) {
    if (mark != nullptr) mark->SetActive(false);
    return;
  }
  if (mark != nullptr) mark->SetActive(true);
  if (Animator* anim = _anim.get()) anim->SetBool("Shoot", isShooting);
  if (_shoot.CurrentBullets <= 0) return;
  // This runs on each physics step of the aim, trigger or not, because it also turns the muzzle
  // and colours the crosshair.
  Shoot();
}

void aimNshoot::Shoot() {
  const Transform* from = _shoot.RaycastPoint.get();
  Transform* muzzle = _shoot.SpawnPosition.get();
  if (from == nullptr || muzzle == nullptr) return;
  const Vector3 origin = from->Position();
  const Vector3 forward = from->Forward();
  RaycastHit hit;
  const bool onTarget = ShotQuery::Sweep(origin, forward, _shoot.RaycastDistance, 0, _shoot.Mask,
                                         transform()->Root(), nullptr, hit);
  // A miss still needs a point for the muzzle to face, so the far end of the ray stands in for the
  // hit.
  const Vector3 aimPoint = onTarget ? hit.point : origin + forward * _shoot.RaycastDistance;
  if (Image* cross = Crosshair.get()) cross->color = onTarget ? Color::red() : Color::white();
  // A target on top of the muzzle gives no direction to look in; 1e-8 squared units is a distance
  // of 0.0001.
  if ((aimPoint - muzzle->Position()).SqrMagnitude() > 1e-8f) muzzle->LookAt(aimPoint);
  if (!isShooting) return;

  if (ParticleSystem* flash = _shoot.MuzzleFlash.get()) flash->Play();
  if (AudioSource* source = shotSource.get(); source != nullptr && shotSound) {
    source->PlayOneShot(shotSound);
  }
  GameObject* shot = nullptr;
  if (const GameObject* templ = _shoot.Bullet.get()) {
    if (!ObjectPool::HasPool(kPool)) ObjectPool::AddPool(kPool, _shoot.Bullet);
    shot = ObjectPool::Spawn(kPool, templ, muzzle->Position(), muzzle->Rotation());
  }
  if (shot != nullptr) {
    if (auto* round = shot->GetComponent<iron::Bullet>()) {
      // A pooled round may carry values from an earlier shot, so mask and damage are set at each
      // spawn.
      round->TargetLayer = _shoot.Mask;
      round->DamageAmount = _shoot.DamageAmount;
    }
    if (auto* body = shot->GetComponent<Rigidbody>()) {
      body->AddForce(shot->transform()->Forward() * _shoot.BulletShootForce, ForceMode::Force);
    }
  }
  // Several physics steps can fall between two Updates; clearing the flag keeps them from firing
  // again on one input.
  isShooting = false;
  // Returning here also keeps the endless count from overwriting the stored one.
  if (_shoot.InfiniteBullets) return;
  _shoot.CurrentBullets = std::max(_shoot.CurrentBullets - 1, 0);
  StoredSettings::SetInt(kBulletsKey, _shoot.CurrentBullets);
}

}  // namespace iron

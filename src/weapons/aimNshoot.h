// The robot's aim-and-shoot mode: "Zoom" switches between the third-person view and an
// over-the-shoulder aim view with the gun in hand; while aiming, the touch pad turns the body
// and pitches the view and gun within limits, a crosshair shows red over what the aiming ray
// meets, and "Fire" sends a pooled bullet (pool "VBullet") at it. The rounds left are kept in
// the stored setting "Bullets". One shared instance answers the aiming state and the rounds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace iron {

class Animator;
class AudioClip;
class AudioSource;
class FollowCamera;
class Image;
class ParticleSystem;
class Transform;

class aimNshoot : public Script {
 public:
  static constexpr const char* kBulletsKey = "Bullets";
  static constexpr const char* kPool = "VBullet";
  static constexpr int kInfiniteRounds = 100;

  enum class RotationAxis { X = 0, Y = 1, Z = 2 };

  struct AimInfo {
    Ref<Transform> CameraPosition;
    Ref<GameObject> Gun;
  };
  struct ShootInfo {
    Ref<GameObject> FPS;
    Ref<Transform> RaycastPoint;
    float RaycastDistance = 100;
    std::int32_t Mask = Physics::DefaultRaycastLayers;
    Ref<Transform> Crosshair;
    bool InfiniteBullets = false;
    int CurrentBullets = 100;
    Ref<ParticleSystem> MuzzleFlash;
    Ref<GameObject> Bullet;
    float BulletShootForce = 1000;
    Ref<Transform> SpawnPosition;
    float DamageAmount = 0;
  };
  struct SidewayLook {
    RotationAxis _axis = RotationAxis::Y;
    float rotationSpeed = 1;
    float LerpSpeed = 0.5f;
  };
  struct UpDownLook {
    RotationAxis _axisSpine = RotationAxis::Y;
    Ref<Transform> MiddleSpine;
    Vector3 AimVector{0, -8, 17};
    float rotationSpeed = 0.5f;
    float LerpSpeed = 0.5f;
    RotationAxis _axisCam = RotationAxis::Y;
    Vector3 CameraOffset{0, -25, 0};
    Vector2 ClampY{0, 30};
    bool useInverseCamRotation = true;
  };
  struct TPSCamera {
    Ref<Transform> TPSCameraPosition;
  };
  struct InputValue {
    bool Aim = false;
    bool Fire = false;
    float TouchPadMouseX = 0;
    float TouchPadMouseY = 0;
    void AssignValue(bool _Aim, bool _Fire, float _TouchPadMouseX, float _TouchPadMouseY);
  };

  static inline Ref<aimNshoot> Instance;

  Ref<GameObject> _Gun;
  std::vector<Ref<GameObject>> totalGuns;
  Ref<GameObject> _TPS;
  bool UseSwipe = false;
  AimInfo _aim;
  ShootInfo _shoot;
  SidewayLook _sidewayLook;
  UpDownLook _updownLook;
  TPSCamera _tpsCamera;
  InputValue _inputs;
  Ref<Animator> _anim;
  bool isAiming = false;
  bool isShooting = false;
  Ref<FollowCamera> _cam;
  Ref<Image> Crosshair;
  Vector3 SidewayRotationAngle;
  Ref<Transform> LookatSpine;
  Ref<Transform> LookatCamera;
  Ref<GameObject> Change_button;
  float Y = 0;
  float mouseY = 0;
  float mouseX = 0;
  Vector3 UpdownCurrentRotation;
  Vector3 UpDownRotationAngle;
  // The shot heard at the muzzle.
  Ref<AudioSource> shotSource;
  std::shared_ptr<AudioClip> shotSound;

  // False with no live instance.
  static bool Aiming();
  static void SetAiming(bool aiming);
  static int CurrentBullets();
  static void SetCurrentBullets(int rounds);
  static Vector3 Axis(RotationAxis axis);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 private:
  void PlaceView();
  void LookUpDown(float dt);
  void LookSideways(float dt);
  void Shoot();
  void ChooseGun();
  Transform* ViewTransform() const;

  bool warnedGun_ = false;
};

}  // namespace iron

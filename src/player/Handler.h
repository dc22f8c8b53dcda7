// The gameplay controller of the player's three forms (robot, car, rolling animal): it changes
// one form into another through a transformation model, keeps the enemy waves of the active
// form coming, counts the level's score against its target, and is what kills, wrecks and
// pickups pay through. One per gameplay scene, reached as Handler::Instance.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Tween.h"

namespace iron {

class AudioClip;
class AudioSource;
class Button;
class Collider;
class GameObject;
class Image;
class MiniMap;
class Text;
class Transform;

class Handler : public Script {
 public:
  static inline Ref<Handler> Instance;

  static constexpr int kRewardPoints = 200;
  static constexpr int kCoinPickup = 100;
  static constexpr int kGermsPickup = 50;
  static constexpr float kHealthBarRefillSeconds = 0.5f;
  static constexpr Vector3 kPopUpAbovePlayer{0, 5, 0};

  // ---- The forms (set by the scene) ----
  Ref<GameObject> Robot_Player, Lizard_Player, Car_Player;
  Ref<GameObject> Robot_To_Cow, Robot_To_Car, Lizard_To_car;  // transformation models
  Ref<GameObject> RobotCamera, LizardCamera, RccCamera;
  Ref<GameObject> RobotControls, LizardControls, RccControls;
  Ref<GameObject> RobotPlayerTransformButtons, LizardPlayerTransformButtons,
      CarPlayerTransformButtons;
  std::vector<Ref<GameObject>> RobotShooting, LizardShooting, RccShooting;
  float ChangeWait = 1.2f;               // robot <-> car
  float ChangeWaitForRobotToFox = 1.2f;  // robot <-> animal
  float ChangeWaitforFoxToCar = 1.2f;    // animal <-> car
  Vector3 OffSet_Robot_Car;
  Vector3 OffSet_Robot_Drone;
  Vector3 offset{0, -2, 0};
  Ref<AudioSource> Source;
  std::shared_ptr<AudioClip> ForLizard, ForRobot;
  Ref<iron::MiniMap> MiniMap;  // the radar, pointed at the form in play
  std::vector<Ref<GameObject>> playerPos;

  // ---- Economy and waves (set by the scene unless noted) ----
  int score = 0;
  float CurrentHealth = 108;
  float MaxHealth = 108;  // recomputed every frame
  Ref<Image> healthBar;
  Ref<Text> scoreGain, targetScore, coinCollected, gersmCollected;
  std::vector<Ref<Text>> totalCoins, totalGerms;
  Ref<GameObject> trafficCrashCash, enemyKillCash, airItemKillCrash;
  Ref<GameObject> OncoinPick, OngermsPick, OncashPick;
  Ref<GameObject> onDollarPick, OnhealthPick;
  Ref<AudioSource> audios;
  std::shared_ptr<AudioClip> pickSound;
  int Kills = 0;
  int LevelReward = 0;
  std::vector<int> LevelKills;
  std::vector<Ref<GameObject>> Blast_Particle;
  std::vector<Ref<GameObject>> PickableItem;
  std::shared_ptr<AudioClip> Explosion;
  Ref<Image> cosshairImage;
  Ref<GameObject> SpawnerShip;
  Ref<GameObject> SpaceShip;
  std::vector<Ref<GameObject>> SpawnerPoints_Robots, SpawnerPoints_RCC, SpawnerPoints_Space;
  int Spawner_Ship_InSpace = 2;
  int SpaceShip_In_Space = 3;
  int TN_Enemies_InScene = 6;
  float RespawnTime = 8;
  bool RespawnE_Zero = false;
  bool TornadoMode = false;
  bool pullingObjects = false;  // written by the tornado

  Handler();
  ~Handler() override;

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- Form changes (the transform buttons) ----
  void Transform_Robot_To_Cow();
  void Transform_Cow_To_Robot();
  void Transform_To_Car_From_Robot();
  void Transform_To_Robot_From_Car();
  void Tranfrom_To_Car_From_Cow();
  void Tranform_To_Cow_From_car();
  void ShootingButtonHandler(std::string_view name);

  // Cool-down helpers offered to buttons.
  void ActivateButton(float AnimWait, Ref<GameObject> templ, Ref<GameObject> point,
                      float ButtonActivateTime, Ref<Button> FireAttack);
  void ActivateClawsButton(float ClawsAnimWait, Ref<Collider> Col, float ButtonActivateTime,
                           Ref<Button> ClawsAttackButton);
  void wait(float TimeToActivateButtons, Ref<Button> ActiaveButton);
  void BoolCheck();
  void ChangeWeapon(int WeaponNo);
  void RobootLunchWeapon();
  void CarLounchWeapon();

  // ---- Rewards and pickups ----
  void TrafficReward();
  void EnemyReward();
  void AirCash();
  void IncreaseCoin();
  void IncreaseCash();
  void IncreaseGerms();
  void IncreaseHealth();
  void PickSound();
  // The shared health after a hit; the bar follows, and an empty bar loses the level.
  void TakeDamage(float damage);

  void UpdateScoreAndCoinsGerms();
  void DestroyRobots();
  void DestroySpaceShips();
  void OnLevelCompleteCondition();

  // ---- Run-time state ----
  // The form object that is active, or null while a change runs.
  GameObject* ActiveForm() const;
  bool ChangeRunning() const { return changing_; }
  bool IsSpawn() const { return IsSpawn_; }
  int collectedCoins() const { return collectedCoins_; }
  int collectedGerms() const { return collectedGerms_; }
  float TargetScore() const;
  GameObject* targetPoint() const { return targetPoint_.get(); }
  const std::vector<Ref<GameObject>>& totalObj_In_Scene() const { return totalObj_In_Scene_; }
  int TSS_In_Scene() const { return TSS_In_Scene_; }
  bool LevelRewardPaid() const { return levelRewardPaid_; }

  const MethodTable& Methods() const override;

 private:
  // Where a form's change leads, and what to hide first.
  bool BeginChange(const char* operation, const Ref<GameObject>& from);
  void HideSource(const Ref<GameObject>& panel, const Ref<GameObject>& controls,
                  const Ref<GameObject>& form);
  void PlayModel(const Ref<GameObject>& model, Name parameter,
                 const std::shared_ptr<AudioClip>& clip);
  void FinishChange(const Ref<GameObject>& form);
  void StopWaveLoop();
  void StopPlaySequences();

  Coroutine Wait_Transform_To_Cow_From_Robot();
  Coroutine Wait_Transform_To_Robot_From_Cow();
  Coroutine Wait_Transform_To_Car_From_Robot();
  Coroutine wait_Transform_To_Robot_From_Car();
  Coroutine Wait_Tranfrom_To_Car_From_Cow();
  Coroutine Wait_Tranform_To_Cow_From_car();
  Coroutine SpawnEnemy();
  Coroutine ActivateButtonSequence(float AnimWait, Ref<GameObject> templ, Ref<GameObject> point,
                                   float ButtonActivateTime, Ref<Button> FireAttack);
  Coroutine ActivateClawsSequence(float ClawsAnimWait, Ref<Collider> Col,
                                  float ButtonActivateTime, Ref<Button> ClawsAttackButton);
  Coroutine WaitSequence(float TimeToActivateButtons, Ref<Button> ActiaveButton);
  Coroutine BoolCheckSequence();

  void PlaceRobotAtStart();
  void FindWaveObjects();
  void SpawnOne();
  void RestartPopUp(const Ref<GameObject>& popUp);
  void ShowPopUpAbovePlayer(const Ref<GameObject>& popUp);
  void SetMiniMapTarget(const Ref<GameObject>& form);
  void SetHealthBar(float fill);
  void AddCoins(int amount);
  void AddGerms(int amount);
  void PlaceForm(const Ref<GameObject>& form, Vector3 position, const Quaternion* rotation);
  Transform* AnimalPose() const;
  void RestAnimalBody();
  void PlaceUpright(const Ref<GameObject>& object, const Ref<GameObject>& model);
  // A form with what is shown with it when a change ends there.
  struct Arrival {
    const Ref<GameObject>* form;
    const Ref<GameObject>* camera;
    const Ref<GameObject>* buttons;
    const Ref<GameObject>* controls;
    std::string_view shooting;  // the shooting buttons' set
  };
  void ShowArrived(const Ref<GameObject>& model, const Ref<GameObject>& fromCamera,
                   const Arrival& to);
  void ShowRobot(const Ref<GameObject>& model, const Ref<GameObject>& fromCamera);
  void ShowCar(const Ref<GameObject>& model, const Ref<GameObject>& fromCamera);
  void ShowAnimal(const Ref<GameObject>& model, const Ref<GameObject>& fromCamera);
  void LogMissing(std::string_view what) const;

  int collectedCoins_ = 0;
  int collectedGerms_ = 0;
  Ref<GameObject> _APlayer;
  std::vector<Ref<GameObject>> robots_;
  std::vector<Ref<GameObject>> spawningSpaceShip_;
  std::vector<Ref<GameObject>> spaceShips_;
  bool IsSpawn_ = false;
  int TSS_In_Scene_ = 0;
  Ref<GameObject> targetPoint_;
  std::vector<Ref<GameObject>> totalObj_In_Scene_;
  std::vector<Ref<GameObject>> SpawnPoints_;
  Ref<GameObject> SpawningObj_;
  CoroutineHandle waveLoop_;
  CoroutineHandle changeSequence_;
  bool changing_ = false;
  bool levelRewardPaid_ = false;
  bool warnedNoWave_ = false;
  Tween healthTween_;
};

}  // namespace iron

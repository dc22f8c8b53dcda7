/*
 * Builds what the player controls and what surrounds it: the forms, the models that play a change
 * between them, camera rigs, pickups, sounds and the radar. BuildGamePlayPlayer creates the
 * Handler and the helpers store their objects in its fields, which is how the parts find each
 * other later. The controller's levels must exist first, since the start point and the pickups are
 * taken from them. ShowStartingForm is a separate, later step that paints the forms and, for a
 * character that begins as a car, swaps which objects are shown.
 */
#include "scenes/gameplay/GamePlayPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <string>

#include "core/GameManager.h"
#include "level/GameController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/packages/AutoDestroy.h"
#include "platform/packages/CarCameraRig.h"
#include "platform/packages/FollowCamera.h"
#include "platform/packages/MiniMap.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/FootStep.h"
#include "player/Handler.h"
#include "player/PickAbleItem.h"
#include "player/PlayerCamera.h"
#include "player/PlayerHealthManager.h"
#include "player/RollControl.h"
#include "player/TPUserControl.h"
#include "world/SettingMaterialColorGP.h"
#include "scenes/GameLayers.h"
#include "scenes/PlayerCharacters.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/CityPalette.h"
#include "scenes/gameplay/FootStepGate.h"
#include "scenes/gameplay/GamePlayDragon.h"
#include "scenes/gameplay/GamePlayLevels.h"
#include "scenes/gameplay/PickupSpin.h"
#include "scenes/gameplay/PlayerAnimators.h"
#include "scenes/gameplay/PopUp.h"
#include "scenes/gameplay/TransformationPose.h"
#include "scenes/kit/AnimalModel.h"
#include "scenes/kit/DragonModel.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/kit/ModelPoser.h"
#include "scenes/kit/SoundKit.h"

namespace iron {

namespace {

using P = PrimitiveType;

constexpr float kRobotHeight = 2.0f;
constexpr float kRobotRadius = 0.4f;
constexpr float kRobotMass = 80;
constexpr float kHeavyRobotMass = 130;
constexpr float kHeavyPace = 0.85f;  // the heavy robot walks and jumps a little less
constexpr float kBallMass = 3;
constexpr float kPickupRadius = 1.2f;
constexpr float kPickupHeight = 1.0f;
constexpr float kStartHealth = 108;
// A mask has one bit per layer, so the layer number has to be shifted: layer 3 would be the value
// 8, not 3.
constexpr int kPlayerMask = 1 << GameLayers::kPlayer;
// What a walking character may stand on: layer 0, ground, props and buildings. The player's layer
// is left out, so the character's own capsule is not named as ground.
constexpr std::int32_t kWalkableMask = (1 << 0) | (1 << GameLayers::kGround) |
                                       (1 << GameLayers::kProps) |
                                       (1 << GameLayers::kBuildings);

// The four kinds of pickup, by tag, and how each looks.
enum class PickupKind { Coin, Germs, Cash, Health };
// The order is used as well as the set: placed pickups cycle through it by index, and the
// Handler's templates are stored in it.
constexpr std::array<PickupKind, 4> kPickupKinds{PickupKind::Coin, PickupKind::Germs,
                                                 PickupKind::Cash, PickupKind::Health};

// The text serves both as the tag and as the start of the object's name. The switch covers the
// whole enum, so the last return is reached only by a value outside it.
const char* TagOf(PickupKind kind) {
  switch (kind) {
    case PickupKind::Coin: return "Coin";
    case PickupKind::Germs: return "Germs";
    case PickupKind::Cash: return "Cash";
    case PickupKind::Health: return "Health";
  }
  return "Coin";
}

// Has to be applied to the object that carries the collider, because pickups are given a mask of
// the player's layer. For the animal that is the inner body, not its root.
void MarkPlayer(GameObject* object) {
  object->SetTag("Player");
  object->SetLayer(GameLayers::kPlayer);
}

}  // namespace

// Each view made here has the main camera tag and its own audio listener, so only one rig should
// be active at a time. That is why the car and animal rigs are switched off as soon as they are
// built, while the follow rig stays on.
GameObject* GamePlayCamera(Scene& scene, const std::string& name, Transform* parent) {
  GameObject* view = scene.CreateGameObject(name, parent);
  view->SetTag(Camera::kMainCameraTag);
  auto* camera = view->AddComponent<Camera>();
  camera->farClipPlane = 600;
  camera->backgroundColor = CityPalette::kSky;
  view->AddComponent<AudioListener>();
  return view;
}

namespace {

// ---- The forms -----------------------------------------------------------------------------

bool IsHeavy(const PlayerCharacter& who) { return who.form == CharacterForm::HeavyRobot; }

// The character's robot shape, for its form and its transformation models alike.
GameObject* RobotShape(Scene& scene, const PlayerCharacter& who, const ModelPlacement& at = {}) {
  return IsHeavy(who) ? ModelKit::HeavyRobot(scene, at) : ModelKit::Robot(scene, at);
}

GameObject* BuildRobot(Scene& scene, const PlayerCharacter& who, Vector3 at) {
  GameObject* robot = RobotShape(scene, who, {.position = at});
  robot->name = "Robot_Player";
  MarkPlayer(robot);
  // The heavy robot's scale makes its capsule bigger with it.
  auto* capsule = robot->AddComponent<CapsuleCollider>();
  capsule->SetHeight(kRobotHeight);
  capsule->SetRadius(kRobotRadius);
  // The shape's origin is at its feet, so a capsule of height 2 is centred at 1 to reach from the
  // ground to the head.
  capsule->SetCenter({0, kRobotHeight / 2, 0});
  robot->AddComponent<Rigidbody>()->SetMass(IsHeavy(who) ? kHeavyRobotMass : kRobotMass);
  robot->AddComponent<Animator>()->SetController(PlayerAnimators::Robot());
  auto* character = robot->AddComponent<ThirdPersonCharacter>();
  character->groundMask = kWalkableMask;
  // The pace multiplies the defaults of ThirdPersonCharacter instead of replacing them, so a
  // change to those reaches both robots. At 0.85 the heavy one keeps 85 percent of the speed and
  // jump power.
  if (IsHeavy(who)) {
    character->moveSpeed *= kHeavyPace;
    character->JumpPower *= kHeavyPace;
  }
  robot->AddComponent<TPUserControl>();
  auto* steps = robot->AddComponent<FootStep>();
  // One clip serves both feet.
  steps->RightFootClip = steps->LeftFootClip = SoundKit::Get().footstep;
  robot->AddComponent<FootStepGate>();
  robot->AddComponent<PlayerHealthManager>();
  robot->AddComponent<ModelPoser>();
  robot->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Player;
  return robot;
}

// Built without a position and switched off, unlike the robot, which is the form shown by default.
// ShowStartingForm moves it to the robot's place if the character begins as a car.
GameObject* BuildCar(Scene& scene) {
  GameObject* car = ModelKit::DrivableCar(scene);
  car->name = "Car_Player";
  MarkPlayer(car);
  car->AddComponent<PlayerHealthManager>();
  car->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Player;
  car->SetActive(false);
  return car;
}

GameObject* BuildAnimal(Scene& scene) {
  GameObject* animal = AnimalModel::Build(scene);
  animal->name = "Lizard_Player";
  // The child order of the animal model is relied on here: child 0 is the head and child 1 the
  // body. AnimalRig takes the head by the same index, so a change of that order has to be made in
  // these places together.
  Transform* head = animal->transform()->GetChild(0);
  GameObject* body = animal->transform()->GetChild(1)->gameObject();
  MarkPlayer(body);
  // Collider, rigidbody and health sit on the body, because that is the part that rolls. The root
  // above it is what gets switched on and off and what the Handler holds.
  body->AddComponent<SphereCollider>()->SetRadius(AnimalModel::kBallRadius);
  auto* rb = body->AddComponent<Rigidbody>();
  rb->SetMass(kBallMass);
  // Damps the spin, so the ball slows down when nothing drives it instead of rolling on freely.
  rb->SetAngularDrag(1.5f);
  body->AddComponent<RollControl>()->head = head;
  body->AddComponent<PlayerHealthManager>();
  body->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Player;
  animal->SetActive(false);
  return animal;
}

// A model that plays the change from one shape into the other.
GameObject* BuildTransformationModel(Scene& scene, const std::string& name, GameObject* first,
                                     GameObject* second) {
  // Takes over both shapes by moving them under the new model, so they must be made for it and not
  // be forms in use. The false keeps their local placement relative to the new parent.
  GameObject* model = scene.CreateGameObject(name);
  first->transform()->SetParent(model->transform(), false);
  second->transform()->SetParent(model->transform(), false);
  model->AddComponent<Animator>()->SetController(PlayerAnimators::Transform());
  // A robot shape folds its limbs as it goes (or unfolds as it comes).
  for (GameObject* shape : {first, second}) {
    // A child named Hips is how a robot shape is told from a car or an animal. The other shapes
    // get no ModelPoser, so renaming that part would leave the robot without one.
    if (shape->transform()->Find("Hips") != nullptr) shape->AddComponent<ModelPoser>();
  }
  auto* pose = model->AddComponent<TransformationPose>();
  pose->first = first->transform();
  pose->second = second->transform();
  // A burst of sparks while the parts fold.
  GameObject* sparks = scene.CreateGameObject("Sparks", model->transform());
  sparks->transform()->SetLocalPosition({0, 1, 0});
  auto* burst = sparks->AddComponent<ParticleSystem>();
  // Sparks are emitted for as long as the change itself lasts and do not repeat. The last ones
  // live 0.6 s longer.
  burst->main.duration = PlayerAnimators::kTransformLength;
  burst->main.loop = false;
  burst->main.startLifetime = 0.6f;
  burst->main.startSpeed = 6;
  burst->main.startSize = 0.25f;
  burst->main.startColor = Color(0.6f, 0.9f, 1.0f, 1);
  burst->emission.rateOverTime = 60;
  burst->shape.radius = 1;
  burst->colorOverLifetime.enabled = true;
  burst->sizeOverLifetime.enabled = true;
  // Stays hidden until a change is to be played.
  model->SetActive(false);
  return model;
}

// ---- Camera rigs ---------------------------------------------------------------------------

GameObject* FollowRig(Scene& scene, const std::string& name, GameObject* target, float distance,
                      float height) {
  GameObject* rig = GamePlayCamera(scene, name, nullptr);
  auto* follow = rig->AddComponent<FollowCamera>();
  follow->target = target->transform();
  follow->distance = distance;
  follow->height = height;
  // Yaw and pitch start out equal; BuildDragon overrides the yaw afterwards.
  follow->lookYawSensitivity = follow->lookPitchSensitivity = kGamePlayLookSensitivity;
  // Called after the target, distance and height are set, so that it has them to work with.
  follow->Snap();
  return rig;
}

GameObject* CarRig(Scene& scene, GameObject* car) {
  GameObject* rig = GamePlayCamera(scene, "RccCamera", nullptr);
  rig->AddComponent<CarCameraRig>()->car = car->transform();
  rig->SetActive(false);
  return rig;
}

// The rig itself follows the head, and the camera is a child at a fixed place behind and above it.
// From 8 back and 3.5 up, a 15 degree tilt drops about 2.1 over that distance, so the view centre
// passes roughly 1.4 above the rig.
GameObject* AnimalRig(Scene& scene, GameObject* animal) {
  GameObject* rig = scene.CreateGameObject("LizardCamera");
  auto* follow = rig->AddComponent<PlayerCamera>();
  follow->head = animal->transform()->GetChild(0);
  GameObject* view = GamePlayCamera(scene, "Lizard View", rig->transform());
  view->transform()->SetLocalPosition({0, 3.5f, -8});
  view->transform()->SetLocalRotation(Quaternion::Euler(15, 0, 0));
  rig->SetActive(false);
  return rig;
}

// ---- Pickups and what is dropped -----------------------------------------------------------

void PickupLook(Scene& scene, GameObject* item, PickupKind kind) {
  Transform* at = item->transform();
  // Adds one visible part under the item. Parts have a mesh and a material but no collider, so the
  // sphere on the item alone decides when it is taken, whatever the look.
  auto add = [&](const char* name, P type, Color color, Vector3 position, Vector3 size,
                 Vector3 euler = {}) {
    GameObject* part = scene.CreateGameObject(name, at);
    part->transform()->SetLocalPosition(position);
    part->transform()->SetLocalRotation(Quaternion::Euler(euler));
    part->transform()->SetLocalScale(size);
    part->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(type));
    part->AddComponent<MeshRenderer>()->SetSharedMaterial(
        KitPalette::Solid(std::string("Pickup") + name, color));
  };
  switch (kind) {
    case PickupKind::Coin:
      // A cylinder flattened to 0.08 and tipped by 90 degrees, so the coin stands on its edge and
      // shows its face.
      add("Coin", P::Cylinder, Color(1.0f, 0.82f, 0.1f, 1), {}, {0.9f, 0.08f, 0.9f}, {90, 0, 0});
      break;
    case PickupKind::Germs:
      // Turned about two axes so that the cube stands on a corner and reads as a cut stone.
      add("Gem", P::Cube, Color(0.2f, 0.95f, 0.95f, 1), {}, {0.6f, 0.6f, 0.6f}, {45, 0, 45});
      break;
    case PickupKind::Cash:
      add("Note", P::Cube, Color(0.25f, 0.8f, 0.3f, 1), {}, {1.0f, 0.55f, 0.08f});
      // Slightly taller and thicker than the note, 0.57 against 0.55 and 0.1 against 0.08. Equal
      // sizes would put both surfaces in the same plane and make them flicker.
      add("Band", P::Cube, Color(0.95f, 0.95f, 0.85f, 1), {}, {0.2f, 0.57f, 0.1f});
      break;
    case PickupKind::Health:
      add("Cross", P::Cube, Color(0.95f, 0.15f, 0.15f, 1), {}, {0.8f, 0.25f, 0.25f});
      add("Cross Up", P::Cube, Color(0.95f, 0.15f, 0.15f, 1), {}, {0.25f, 0.8f, 0.25f});
      break;
  }
}

GameObject* BuildPickup(Scene& scene, PickupKind kind, Transform* parent, bool asTemplate) {
  const std::string name = std::string(TagOf(kind)) + " Pickup";
  // A template is made without a parent, so the parent argument counts only for a pickup placed in
  // the scene.
  GameObject* item = asTemplate ? scene.CreateTemplate(name) : scene.CreateGameObject(name, parent);
  item->SetTag(TagOf(kind));
  auto* trigger = item->AddComponent<SphereCollider>();
  trigger->SetRadius(kPickupRadius);
  // As a trigger it notices the player without stopping him.
  trigger->SetIsTrigger(true);
  item->AddComponent<PickAbleItem>()->_Mask = kPlayerMask;
  item->AddComponent<PickupSpin>();
  item->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Pickup;
  PickupLook(scene, item, kind);
  return item;
}

void PlaceLevelPickups(Scene& scene, const GameController& controller) {
  for (std::size_t i = 0; i < controller.Levels.size(); ++i) {
    GameObject* root = controller.Levels[i].LevelObject.get();
    // A level whose root is gone is skipped, but the index still counts, so later levels keep
    // their own numbers.
    if (root == nullptr) continue;
    const std::vector<Vector3> spots = LevelPickupSpots(static_cast<int>(i) + 1);
    for (std::size_t s = 0; s < spots.size(); ++s) {
      // The kinds repeat in turn: spots 0 to 3 get coin, germs, cash and health, and spot 4 is a
      // coin again. Being under the level's root, they appear and vanish with the level.
      GameObject* item = BuildPickup(scene, kPickupKinds[s % kPickupKinds.size()],
                                     root->transform(), false);
      // The spots lie on the street, so the item is lifted by 1. With its radius of 1.2 the
      // trigger still reaches the ground.
      item->transform()->SetPosition(spots[s] + Vector3(0, kPickupHeight, 0));
    }
  }
}

GameObject* BlastTemplate(Scene& scene) {
  GameObject* blast = scene.CreateTemplate("Blast");
  auto* fire = blast->AddComponent<ParticleSystem>();
  fire->main.duration = 0.5f;
  fire->main.loop = false;
  fire->main.startLifetime = 0.8f;
  fire->main.startSpeed = 9;
  fire->main.startSize = 0.8f;
  fire->main.startColor = Color(1.0f, 0.55f, 0.15f, 1);
  // No steady stream: the 60 particles of the burst at time 0 are the whole blast.
  fire->emission.rateOverTime = 0;
  fire->emission.bursts = {{0, 60}};
  fire->shape.radius = 0.5f;
  fire->colorOverLifetime.enabled = true;
  fire->sizeOverLifetime.enabled = true;
  // Longer than the 0.8 s a particle lives, so the object is removed only after the last one has
  // faded.
  blast->AddComponent<AutoDestroy>()->delay = 2;
  return blast;
}

// A sign floating up from the player when a pickup is taken.
GameObject* WorldPopUp(Scene& scene, const std::string& name, Color color, bool cross) {
  // One bar is a plain sign, and the second, upright bar makes it a cross. It is kept hidden and
  // can be shown again for later pickups, so it is no template.
  GameObject* sign = scene.CreateGameObject(name);
  auto part = [&](const char* partName, Vector3 size) {
    GameObject* p = scene.CreateGameObject(partName, sign->transform());
    p->transform()->SetLocalScale(size);
    p->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(P::Cube));
    p->AddComponent<MeshRenderer>()->SetSharedMaterial(KitPalette::Solid(name, color));
  };
  part("Bar", {1.2f, 0.35f, 0.2f});
  if (cross) part("Bar Up", {0.35f, 1.2f, 0.2f});
  auto* popUp = sign->AddComponent<PopUp>();
  popUp->drift = {0, 1.5f, 0};
  popUp->showFor = 1.2f;
  sign->SetActive(false);
  return sign;
}

constexpr float kPickupSpacing = 14;
// Must not fall below the number of kinds, or the cycle in PlaceLevelPickups would leave one out.
constexpr int kMinPickups = 4;  // one of each kind
constexpr int kMaxPickups = 12;
constexpr float kClearOfCrates = 3.5f;

// The city's streets run along X and Z a block's pitch apart, through the origin.
bool OnStreet(float coordinate) {
  // Taking the absolute value makes streets on the negative side count alike. With a pitch of 54,
  // both 54 and -54 leave 0 and are on a street, 81 leaves 27 and is not. The second test catches
  // values just short of a street: 53.8 is over 53.5, so it counts.
  const float pitch = CityLayout{}.Pitch();
  const float r = std::fmod(std::fabs(coordinate), pitch);
  return r < 0.5f || r > pitch - 0.5f;
}

Transform* StartPoint(const GameController& controller) {
  // Checked before the clamp, which needs an upper bound no lower than 1.
  if (controller.Levels.empty()) return nullptr;
  // A level number out of range picks the nearest level: with six levels, 0 becomes 1 and 9
  // becomes 6.
  const int level = std::clamp(GameManager::Instance().CurrentLevel, 1,
                               static_cast<int>(controller.Levels.size()));
  return controller.Levels[static_cast<std::size_t>(level - 1)].playerSpawnPoint.get();
}

// The robot, its car and its animal, the models that change one into another, and a camera
// rig for each.
void BuildTransformingForms(Scene& scene, Handler& h, const PlayerCharacter& who, Vector3 at) {
  GameObject* robot = BuildRobot(scene, who, at);
  GameObject* car = BuildCar(scene);
  GameObject* animal = BuildAnimal(scene);
  h.Robot_Player = robot;
  h.Car_Player = car;
  h.Lizard_Player = animal;

  // Each model gets freshly built shapes, because BuildTransformationModel moves the ones it is
  // given under itself. Passing the playable forms here would tear them out of the scene.
  h.Robot_To_Cow = BuildTransformationModel(scene, "Robot_To_Cow", RobotShape(scene, who),
                                            AnimalModel::Build(scene));
  h.Robot_To_Car = BuildTransformationModel(scene, "Robot_To_Car", RobotShape(scene, who),
                                            ModelKit::Car(scene));
  h.Lizard_To_car = BuildTransformationModel(scene, "Lizard_To_car", AnimalModel::Build(scene),
                                             ModelKit::Car(scene));
  // Every form stands on its root at ground level, so the models need no offset.
  h.offset = Vector3::zero();
  h.OffSet_Robot_Car = Vector3::zero();
  h.OffSet_Robot_Drone = Vector3::zero();

  h.RobotCamera = FollowRig(scene, "RobotCamera", robot, 6, 3);
  h.RccCamera = CarRig(scene, car);
  h.LizardCamera = AnimalRig(scene, animal);
}

// The dragon is the one form: it stands in the robot's place and never changes.
void BuildDragon(Scene& scene, Handler& h, Vector3 at) {
  // Stored in the robot's field, so what works on that field finds the dragon. The car, animal and
  // change-model fields stay empty, which PaintForms and ShowStartingForm have to allow for.
  GameObject* dragon = BuildDragonForm(scene, at);
  h.Robot_Player = dragon;
  h.RobotCamera = FollowRig(scene, "RobotCamera", dragon, 12, 8);
  // Adjusted after FollowRig, which has just set both sensitivities. The pitch keeps its value,
  // and the offset raises the aim to the dragon's body instead of its feet.
  if (auto* follow = h.RobotCamera->GetComponent<FollowCamera>()) {
    follow->offset = {0, DragonModel::kBodyHeight, 0};
    follow->lookYawSensitivity = 0;  // "Mouse X" steers the dragon itself
  }
}

// Every form wears the character's saved body colour, on its body materials only.
void PaintForms(const Handler& h, const PlayerCharacter& who) {
  std::vector<Color> colors;
  for (const PlayerCustomizer::BodyColor& body : PlayerCharacters::BodyColors()) colors.push_back(body.color);
  // The change models are painted too, so the colour does not jump while one form turns into
  // another. For the dragon just the first entry is filled and the rest are skipped.
  for (const Ref<GameObject>* form : {&h.Robot_Player, &h.Car_Player, &h.Lizard_Player, &h.Robot_To_Cow,
                                      &h.Robot_To_Car, &h.Lizard_To_car}) {
    GameObject* object = form->get();
    if (object == nullptr) continue;
    auto* painter = object->AddComponent<SettingMaterialColorGP>();
    painter->character = PlayerCharacters::IndexOf(who);
    painter->colors = colors;
    painter->bodyMaterials = PlayerCharacters::BodyMaterials();
  }
}

// An empty reference is passed over, so callers can list objects that some scenes do not have.
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

// What every character's scene has besides its forms: sounds, drops, pop-ups, starting
// values and the radar.
void BuildSharedPlayerParts(Scene& scene, GameObject* holder, Handler& h) {
  auto* source = holder->AddComponent<AudioSource>();
  source->playOnAwake = false;
  h.Source = source;
  h.ForRobot = SoundKit::Get().transformSweep;
  h.ForLizard = SoundKit::Get().morphWarble;
  // A second source beside the first, so a pickup sound and a change sound do not have to share
  // one.
  auto* pickups = holder->AddComponent<AudioSource>();
  pickups->playOnAwake = false;
  h.audios = pickups;
  h.pickSound = SoundKit::Get().pickupChime;
  h.Explosion = SoundKit::Get().explosion;
  h.Blast_Particle = {BlastTemplate(scene)};
  // Templates follow the order of kPickupKinds, so index 0 is the coin and index 3 is health.
  for (PickupKind kind : kPickupKinds) {
    h.PickableItem.push_back(BuildPickup(scene, kind, nullptr, true));
  }
  h.onDollarPick = WorldPopUp(scene, "On Dollar Pick", Color(0.25f, 0.85f, 0.3f, 1), false);
  h.OnhealthPick = WorldPopUp(scene, "On Health Pick", Color(0.95f, 0.2f, 0.2f, 1), true);

  h.CurrentHealth = kStartHealth;
  h.ChangeWait = h.ChangeWaitForRobotToFox = h.ChangeWaitforFoxToCar = 1.2f;
  h.Spawner_Ship_InSpace = 2;
  h.SpaceShip_In_Space = 3;
  h.TN_Enemies_InScene = 6;
  h.RespawnTime = 8;
  // The wave loop runs from the first frame; it creates ships once the enemy side gives it
  // its ship templates and spawn points.
  h.RespawnE_Zero = false;

  GameObject* radar = scene.CreateGameObject("MiniMap");
  auto* miniMap = radar->AddComponent<MiniMap>();
  miniMap->corner = MiniMap::Corner::TopLeft;
  miniMap->diameter = 220;
  h.MiniMap = miniMap;
}

}  // namespace

std::vector<Vector3> LevelPickupSpots(int levelNumber) {
  const std::vector<LevelPlan>& plans = GamePlayLevelPlans();
  // An unknown level gives an empty list, which callers can loop over without a check.
  if (levelNumber < 1 || levelNumber > static_cast<int>(plans.size())) return {};
  // The way from one marker to the next: along the street the first stands on, round the
  // corner, then along the street of the second.
  const LevelPlan& plan = plans[static_cast<std::size_t>(levelNumber - 1)];
  // The way begins at the origin, where BuildLevel leaves the spawn point.
  std::vector<Vector3> way{Vector3::zero()};
  for (const LevelPlan::Goal& goal : plan.goals) {
    const Vector3 from = way.back();
    const Vector3 to = goal.position;
    // Tries the street along X through the last point first, then the one along Z. From {0, 0, 81}
    // to {27, 0, 108} the first test fails, as 81 is between streets, and the second adds the
    // corner {0, 0, 108}. If neither fits, the leg is a straight line. A corner may equal one of
    // its ends, which gives a leg of length zero.
    if (OnStreet(from.z) && OnStreet(to.x)) {
      way.push_back({to.x, 0, from.z});
    } else if (OnStreet(from.x) && OnStreet(to.z)) {
      way.push_back({from.x, 0, to.z});
    }
    way.push_back(to);
  }
  float length = 0;
  for (std::size_t i = 1; i < way.size(); ++i) length += Vector3::Distance(way[i - 1], way[i]);
  // Evenly along the way, every few metres, enough for each kind at least once.
  const int count = std::clamp(static_cast<int>(length / kPickupSpacing), kMinPickups, kMaxPickups);
  std::vector<Vector3> spots;
  std::size_t leg = 1;
  float legStart = 0;
  for (int n = 1; n <= count && way.size() > 1; ++n) {
    // Dividing by count + 1 leaves a gap at both ends, so nothing lies on the spawn point or the
    // last marker. For 189 and 12 pickups the step is about 14.5.
    const float at = length * static_cast<float>(n) / static_cast<float>(count + 1);
    // Moves on to the leg that holds this distance and passes over legs of length zero. It need
    // not start again for each pickup because the distance only grows. The first condition keeps
    // rounding from running past the last leg.
    while (leg + 1 < way.size() && at > legStart + Vector3::Distance(way[leg - 1], way[leg])) {
      legStart += Vector3::Distance(way[leg - 1], way[leg]);
      ++leg;
    }
    // Zero only if the whole way has no length; the test below then avoids dividing by it.
    const float legLength = Vector3::Distance(way[leg - 1], way[leg]);
    Vector3 spot =
        Vector3::Lerp(way[leg - 1], way[leg], legLength > 0 ? (at - legStart) / legLength : 0);
    // Beside a crate of the level, not on it.
    for (const Vector3& crate : plan.crates) {
      // A near spot is pushed 3.5 sideways, at right angles to its leg. In the second level the
      // spot {-27, 0, 54} is 3 from the crate at {-30, 0, 54}; the leg runs along -X, so it moves
      // to {-27, 0, 57.5}, about 4.6 away.
      if (Vector3::Distance(spot, crate) >= kClearOfCrates) continue;
      const Vector3 along = (way[leg] - way[leg - 1]).Normalized();
      spot += Vector3(along.z, 0, -along.x) * kClearOfCrates;
    }
    spots.push_back(spot);
  }
  return spots;
}

// Call it once the controls and transform buttons are on the Handler: those still empty are
// skipped and would keep their state. Painting comes before the early return, so it happens for
// every character.
void ShowStartingForm(Handler& h, const PlayerCharacter& who) {
  PaintForms(h, who);
  if (!who.startsInCar || !h.Car_Player || !h.Robot_Player) return;
  // The car was built without a place of its own, so it takes over the robot's position and
  // rotation before it is shown.
  h.Car_Player->transform()->SetPositionAndRotation(h.Robot_Player->transform()->Position(),
                                                     h.Robot_Player->transform()->Rotation());
  for (const Ref<GameObject>* shown : {&h.Car_Player, &h.RccCamera, &h.RccControls, &h.CarPlayerTransformButtons}) {
    SetShown(*shown, true);
  }
  for (const Ref<GameObject>* hidden :
       {&h.Robot_Player, &h.RobotCamera, &h.RobotControls, &h.RobotPlayerTransformButtons}) {
    SetShown(*hidden, false);
  }
  h.ShootingButtonHandler("RCC");
}

Handler* BuildGamePlayPlayer(Scene& scene, GameController& controller, const PlayerCharacter& character) {
  // Can be null when there are no levels. The player then stands at the origin, and playerPos is
  // left as it was.
  Transform* start = StartPoint(controller);
  const Vector3 at = start != nullptr ? start->Position() : Vector3::zero();

  GameObject* holder = scene.CreateGameObject("Handler");
  auto* handler = holder->AddComponent<Handler>();
  Handler& h = *handler;
  if (character.form == CharacterForm::Dragon) {
    BuildDragon(scene, h, at);
  } else {
    BuildTransformingForms(scene, h, character, at);
  }
  if (start != nullptr) h.playerPos = {start->gameObject()};
  BuildSharedPlayerParts(scene, holder, h);
  // Adds pickups for all levels at once, not just the current one; they stay hidden under their
  // inactive roots until a level is switched on.
  PlaceLevelPickups(scene, controller);
  return handler;
}

}  // namespace iron

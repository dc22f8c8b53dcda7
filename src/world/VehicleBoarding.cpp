#include "world/VehicleBoarding.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/packages/CarCameraRig.h"
#include "platform/packages/DroneController.h"
#include "platform/packages/FollowCamera.h"
#include "platform/packages/Launcher.h"
#include "platform/packages/MiniMap.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/TankController.h"
#include "platform/packages/TouchInput.h"
#include "platform/packages/WheeledVehicle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "menus/GameSettings.h"
#include "platform/core/Scene.h"
#include "player/Handler.h"
#include "player/PlayerHealthManager.h"
#include "world/CarCanvas.h"
#include "world/Tank.h"

namespace iron {

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr int kPlayerLayer = 10;
// Room the form needs where it steps off: its half width and how far above the ground.
constexpr float kFormRadius = 0.5f;
constexpr float kFormClearance = 1.1f;
constexpr float kStepAside = 1.4f;
// How far down from the vehicle the form looks for ground (a drone may be high up).
constexpr float kGroundSearch = 400;

float YawOf(const Transform& t) {
  const Vector3 f = t.Forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// Where a form is: the body that moves it (the rolling animal's body is a child of its root).
Transform* MoverOf(GameObject& form) {
  if (auto* body = form.GetComponentInChildren<Rigidbody>(true)) return body->transform();
  return form.transform();
}

void SetActive(const Ref<GameObject>& object, bool on) {
  if (GameObject* go = object.get(); go != nullptr && go->ActiveSelf() != on) go->SetActive(on);
}

void SnapCamera(GameObject& rig) {
  if (auto* car = rig.GetComponentInChildren<CarCameraRig>()) car->Snap();
  if (auto* follow = rig.GetComponentInChildren<FollowCamera>()) follow->Snap();
}

}  // namespace

const MethodTable& VehicleBoarding::Methods() const {
  static const MethodTable table{{Method<&VehicleBoarding::Use>("Use")}, &Script::Methods()};
  return table;
}

void VehicleBoarding::Start() {
  for (Vehicle& vehicle : vehicles) {
    if (!vehicle.body) {
      Debug::LogWarning("VehicleBoarding: a vehicle without its body in the inspector !");
      continue;
    }
    SetActive(vehicle.camera, false);
    SetActive(vehicle.controls, false);
    Park(vehicle);
  }
  ShowPrompt(-1);
}

GameObject* VehicleBoarding::Boarded() const {
  return Aboard() ? vehicles[static_cast<std::size_t>(aboard_)].body.get() : nullptr;
}

int VehicleBoarding::InReach() const {
  const Handler* handler = Handler::Instance.get();
  if (Aboard() || handler == nullptr || handler->ChangeRunning()) return -1;
  GameObject* form = handler->ActiveForm();
  if (form == nullptr) return -1;
  const Vector3 at = MoverOf(*form)->Position();
  int nearest = -1;
  float best = reach * reach;
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    const GameObject* body = vehicles[i].body.get();
    if (body == nullptr || !body->ActiveInHierarchy()) continue;
    const float d = (body->transform()->Position() - at).SqrMagnitude();
    if (d <= best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

void VehicleBoarding::Update() {
  if (Aboard()) {
    RideAlong();
  } else {
    ShowPrompt(InReach());
  }
}

void VehicleBoarding::Use() {
  // Behind the pause and outcome panels the game stands still: nobody gets in or out.
  if (Time::TimeScale() == 0) return;
  if (Aboard()) {
    Leave();
    return;
  }
  const int index = InReach();
  if (index >= 0) Board(index);
}

// ---- Boarding and leaving ------------------------------------------------------------------

void VehicleBoarding::Board(int index) {
  Handler* handler = Handler::Instance.get();
  GameObject* form = handler != nullptr ? handler->ActiveForm() : nullptr;
  Vehicle& vehicle = vehicles[static_cast<std::size_t>(index)];
  if (form == nullptr || !vehicle.body) return;
  const Handler& h = *handler;
  if (form == h.Car_Player.get()) {
    rider_ = {form, h.RccCamera, h.RccControls, h.CarPlayerTransformButtons};
  } else if (form == h.Lizard_Player.get()) {
    rider_ = {form, h.LizardCamera, h.LizardControls, h.LizardPlayerTransformButtons};
  } else {
    rider_ = {form, h.RobotCamera, h.RobotControls, h.RobotPlayerTransformButtons};
  }
  aboard_ = index;
  GameObject& body = *vehicle.body;

  // The vehicle's controls stand in for the form's; a tank keeps them hidden while it runs.
  if (GameObject* panel = vehicle.controls.get()) {
    if (auto* canvas = panel->GetComponent<CarCanvas>()) canvas->RobotCanvas = rider_.controls;
  }
  if (auto* tank = body.GetComponent<Tank>()) {
    tank->playerCanvas = rider_.controls;
    tank->SetEnabled(true);
  }
  SetActive(rider_.changeButtons, false);
  SetActive(vehicle.controls, true);
  SetActive(rider_.controls, false);

  form->SetActive(false);
  SwapCameras(rider_.camera, vehicle.camera);
  MarkAsPlayer(body, true);
  Armour(body, true);
  Drive(vehicle, true);
  if (MiniMap* map = h.MiniMap.get()) map->target = body.transform();
  // The radar's middle marks the player now: the vehicle's own blip would sit on it.
  if (auto* blip = body.GetComponent<MiniMapItem>()) blip->Hide();
  if (AudioSource* engine = vehicle.engine.get()) engine->Play();
  PlaySound();
  ShowPrompt(index);
}

void VehicleBoarding::Leave() {
  Vehicle& vehicle = vehicles[static_cast<std::size_t>(aboard_)];
  aboard_ = -1;
  GameObject* form = rider_.form.get();
  if (GameObject* body = vehicle.body.get()) {
    if (form != nullptr) PlaceForm(*form, ExitSpot(vehicle), YawOf(*body->transform()));
    MarkAsPlayer(*body, false);
    Armour(*body, false);
    Drive(vehicle, false);
    if (auto* tank = body->GetComponent<Tank>()) tank->SetEnabled(false);
    if (auto* blip = body->GetComponent<MiniMapItem>()) blip->Show();
  } else if (form != nullptr) {
    // The vehicle went with the player aboard: the form comes back where it rode.
    form->SetActive(true);
  }
  if (AudioSource* engine = vehicle.engine.get()) engine->Stop();
  SetActive(vehicle.controls, false);
  SetActive(rider_.controls, true);
  SetActive(rider_.changeButtons, true);
  SwapCameras(vehicle.camera, rider_.camera);
  if (Handler* handler = Handler::Instance.get(); handler != nullptr && form != nullptr) {
    if (MiniMap* map = handler->MiniMap.get()) map->target = MoverOf(*form);
  }
  rider_ = {};
  PlaySound();
  prompted_ = -2;
  ShowPrompt(InReach());
}

// The hidden form rides in the vehicle: ships and pop-ups aimed at it follow the vehicle.
void VehicleBoarding::RideAlong() {
  Vehicle& vehicle = vehicles[static_cast<std::size_t>(aboard_)];
  GameObject* body = vehicle.body.get();
  if (body == nullptr) {
    Debug::LogWarning("VehicleBoarding: the " + vehicle.label + " is gone with the player aboard");
    Leave();
    return;
  }
  if (GameObject* form = rider_.form.get()) {
    form->transform()->SetPosition(body->transform()->Position());
  }
  if (Launcher* gun = vehicle.gun.get(); gun != nullptr && TouchInput::GetButton("Fire")) {
    gun->Fire();
  }
}

void VehicleBoarding::Park(Vehicle& vehicle) {
  GameObject* body = vehicle.body.get();
  if (body == nullptr) return;
  if (auto* tank = body->GetComponent<Tank>()) tank->SetEnabled(false);
  Drive(vehicle, false);
}

// Aboard, the vehicle answers the player's inputs; parked, a tank holds its brakes and a
// drone sinks to hover just above where it took off.
void VehicleBoarding::Drive(Vehicle& vehicle, bool on) {
  GameObject* body = vehicle.body.get();
  if (body == nullptr) return;
  if (auto* wheels = body->GetComponent<WheeledVehicle>()) wheels->canControl = on;
  if (auto* tank = body->GetComponent<TankController>(); tank != nullptr && !on) tank->Move(0, 0, true);
  if (auto* drone = body->GetComponent<DroneController>()) {
    drone->canControl = on;
    if (!on) drone->Move(0, 0, -1);
  }
}

void VehicleBoarding::SwapCameras(const Ref<GameObject>& from, const Ref<GameObject>& to) {
  if (!to) return;  // without a camera of its own, the view stays where it was
  SetActive(from, false);
  SetActive(to, true);
  SnapCamera(*to);
}

void VehicleBoarding::MarkAsPlayer(GameObject& body, bool player) {
  if (player) {
    oldTag_ = body.Tag();
    oldLayer_ = body.Layer();
    body.SetTag(kPlayerTag);
    body.SetLayer(kPlayerLayer);
    return;
  }
  body.SetTag(oldTag_.empty() ? std::string("Untagged") : oldTag_);
  body.SetLayer(oldLayer_);
}

// Hits on the vehicle hurt the player only while someone is aboard: a parked one is scenery.
void VehicleBoarding::Armour(GameObject& body, bool on) {
  if (on) {
    armour_ = body.AddComponent<PlayerHealthManager>();
    return;
  }
  Destroy(armour_.get());
  armour_ = {};
}

// ---- Where the form steps off --------------------------------------------------------------

// Beside the vehicle on its right, else its left, behind, in front; on the first ground below.
Vector3 VehicleBoarding::ExitSpot(const Vehicle& vehicle) const {
  const GameObject& body = *vehicle.body;
  const Transform& t = *body.transform();
  Vector3 right = t.Right();
  right.y = 0;
  right = right.Normalized();
  if (right == Vector3::zero()) right = Vector3::right();
  const Vector3 forward{-right.z, 0, right.x};
  const float aside = vehicle.halfWidth + kStepAside;
  const std::array<Vector3, 4> ways{right, -right, -forward, forward};
  Vector3 first;
  for (std::size_t i = 0; i < ways.size(); ++i) {
    Vector3 spot = t.Position() + ways[i] * (i < 2 ? aside : aside * 2);
    RaycastHit hit;
    const Vector3 from = spot + Vector3::up() * 2.0f;
    if (Physics::Raycast(from, Vector3::down(), hit, kGroundSearch, groundMask,
                         QueryTriggerInteraction::Ignore)) {
      spot = hit.point;
    }
    if (i == 0) first = spot;
    if (Clear(spot, body)) return spot;
  }
  return first;
}

bool VehicleBoarding::Clear(Vector3 spot, const GameObject& vehicle) const {
  const Vector3 middle = spot + Vector3::up() * kFormClearance;
  for (Collider* c : Physics::OverlapSphere(middle, kFormRadius, blockingMask,
                                            QueryTriggerInteraction::Ignore)) {
    const Rigidbody* owner = c->attachedRigidbody();
    const GameObject* of = owner != nullptr ? owner->gameObject() : c->gameObject();
    if (of != &vehicle) return false;
  }
  return true;
}

void VehicleBoarding::PlaceForm(GameObject& form, Vector3 spot, float yaw) {
  const Quaternion upright = Quaternion::Euler(0, yaw, 0);
  Transform* mover = MoverOf(form);
  // The animal's body rolls under its root: the root goes where the body lands.
  if (mover != form.transform()) form.transform()->SetPositionAndRotation(spot, upright);
  mover->SetPositionAndRotation(spot + (mover != form.transform() ? Vector3::up() : Vector3::zero()),
                                upright);
  form.SetActive(true);
  if (auto* body = mover->GetComponent<Rigidbody>()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
  if (auto* car = form.GetComponent<WheeledVehicle>()) car->Teleport(spot, upright);
}

// ---- The prompt ----------------------------------------------------------------------------

void VehicleBoarding::ShowPrompt(int index) {
  if (index == prompted_ && Aboard() == promptAboard_) return;
  prompted_ = index;
  promptAboard_ = Aboard();
  Button* button = prompt.get();
  if (button == nullptr) return;
  const bool shown = index >= 0;
  if (shown) {
    const std::string& label = vehicles[static_cast<std::size_t>(index)].label;
    if (Text* text = promptText.get()) {
      text->text = "[" + GameSettings::Current().BoundKeyLabel(keyAction) + "]  " + (Aboard() ? "LEAVE THE " : "BOARD THE ") + label;
    }
  }
  if (button->gameObject()->ActiveSelf() != shown) button->gameObject()->SetActive(shown);
}

void VehicleBoarding::PlaySound() {
  if (AudioSource* s = source.get(); s != nullptr && boardSound) s->PlayOneShot(boardSound);
}

}  // namespace iron

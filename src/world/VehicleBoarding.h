// VehicleBoarding: the player's way into and out of the vehicles parked in the city (the tank,
// the drone). Near one, a prompt offers it; the key (or a tap on the prompt) boards it: the
// form in play is hidden, the vehicle's camera and controls take over and it answers the
// player's inputs, its gun fires on "Fire". The same key leaves it: the form comes back on the
// ground beside the vehicle, and the vehicle is parked. While aboard, the vehicle is the
// player (tag, layer, shared health), and the hidden form rides along with it, so whatever
// hunts the form hunts the vehicle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace iron {

class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Launcher;
class PlayerHealthManager;
class Text;

class VehicleBoarding : public Script {
 public:
  struct Vehicle {
    std::string label;       // "TANK", "DRONE": what the prompt names
    Ref<GameObject> body;    // the vehicle's root, with its controller
    Ref<GameObject> camera;  // its camera rig, in play while aboard
    Ref<GameObject> controls;  // its on-screen controls, shown while aboard
    Ref<Launcher> gun;         // fired on "Fire" while aboard, when set
    Ref<AudioSource> engine;   // hums while aboard
    float halfWidth = 1.5f;    // from its middle to its side, where the form steps off
  };

  std::vector<Vehicle> vehicles;
  // Metres from a vehicle's middle within which the form in play can board it.
  float reach = 6;
  // The prompt: shown in reach and while aboard; its text names the key the settings bind to
  // this action.
  Ref<Button> prompt;
  Ref<Text> promptText;
  std::string keyAction = "Board";
  // What the form steps down onto when leaving, and what it must not step into.
  std::int32_t groundMask = Physics::DefaultRaycastLayers;
  std::int32_t blockingMask = Physics::DefaultRaycastLayers;
  // Heard on boarding and leaving.
  Ref<AudioSource> source;
  std::shared_ptr<AudioClip> boardSound;

  // The key and the prompt: boards the nearest vehicle in reach, or leaves the one boarded.
  void Use();
  bool Aboard() const { return aboard_ >= 0; }
  // The vehicle boarded, or null.
  GameObject* Boarded() const;
  // The vehicle a press would board now, or -1.
  int InReach() const;

  void Start() override;
  void Update() override;

  const MethodTable& Methods() const override;

 private:
  // What goes with the form that boarded: its camera, controls and change buttons.
  struct FormKit {
    Ref<GameObject> form, camera, controls, changeButtons;
  };

  void Board(int index);
  void Leave();
  void RideAlong();
  void Park(Vehicle& vehicle);
  void Drive(Vehicle& vehicle, bool on);
  void SwapCameras(const Ref<GameObject>& from, const Ref<GameObject>& to);
  void MarkAsPlayer(GameObject& body, bool player);
  Vector3 ExitSpot(const Vehicle& vehicle) const;
  bool Clear(Vector3 spot, const GameObject& vehicle) const;
  void PlaceForm(GameObject& form, Vector3 spot, float yaw);
  void ShowPrompt(int index);
  void PlaySound();
  void Armour(GameObject& body, bool on);

  FormKit rider_;
  int aboard_ = -1;
  int prompted_ = -2;  // the vehicle the prompt shows (-1 none), for changing its text only then
  bool promptAboard_ = false;
  Ref<PlayerHealthManager> armour_;  // the vehicle's share of the player's health, while aboard
  std::string oldTag_;
  int oldLayer_ = 0;
};

}  // namespace iron

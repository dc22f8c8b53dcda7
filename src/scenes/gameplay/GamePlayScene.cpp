/*
 * Assembles the whole gameplay scene by calling the other builders in a fixed order. The city and
 * the level controller come first, then the levels with their enemies and hazards, then the
 * player's forms, whose Handler is passed on to most of the later builders. The character decides
 * only which forms and attacks are built and whether the levels suit a flyer.
 */
#include "scenes/gameplay/GamePlayScene.h"

#include "core/Scenes.h"
#include "level/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "scenes/PlayerCharacters.h"
#include "scenes/city/CityBuilder.h"
#include "scenes/gameplay/GamePlayAgents.h"
#include "scenes/gameplay/GamePlayAimShoot.h"
#include "scenes/gameplay/GamePlayCarGun.h"
#include "scenes/gameplay/GamePlayDragon.h"
#include "scenes/gameplay/GamePlayEnemies.h"
#include "scenes/gameplay/GamePlayFormWeapons.h"
#include "scenes/gameplay/GamePlayHazards.h"
#include "scenes/gameplay/GamePlayHud.h"
#include "scenes/gameplay/GamePlayLevels.h"
#include "scenes/gameplay/GamePlayPlayer.h"
#include "scenes/gameplay/GamePlayRolling.h"
#include "scenes/gameplay/GamePlayRobotAttacks.h"
#include "scenes/gameplay/GamePlayShips.h"
#include "scenes/gameplay/GamePlayTraffic.h"
#include "scenes/gameplay/GamePlaySounds.h"
#include "scenes/gameplay/GamePlayUi.h"
#include "scenes/gameplay/GamePlayVehicles.h"
#include "scenes/gameplay/LevelClock.h"
#include "scenes/kit/ModelKit.h"

namespace iron {

namespace {

constexpr int kPlayableLevels = 6;
constexpr float kGameWinDelay = 2.0f;
constexpr float kGameLooseDelay = 2.0f;

// The returned map is needed later by the hazards, traffic, agents and vehicles, so the city has
// to be built first.
CityMap BuildWorld(Scene& scene) {
  CityMap city = BuildCity(scene);
  ModelKit::Sun(scene);
  return city;
}

// The loop starts by itself once its object is active. The source is returned so the caller can
// mark it as music.
AudioSource* AddLoop(GameObject* object, std::shared_ptr<AudioClip> clip, float volume) {
  auto* source = object->AddComponent<AudioSource>();
  source->clip = std::move(clip);
  source->loop = true;
  source->volume = volume;
  source->playOnAwake = true;
  return source;
}

// The object the level's effects hang under, the music loops and the countdown beat.
void BuildSounds(Scene& scene, GameController& controller) {
  const GamePlaySounds sounds = GamePlaySounds::Make();
  GameObject* sfx = scene.CreateGameObject("SFXController");
  GameController::SFX_Objects& objects = controller.SFX_Elements;
  GameObject* melody = scene.CreateGameObject("BG Music", sfx->transform());
  // Melody and bass are flagged as music; the countdown beat is not, so it counts as an ordinary
  // sound.
  AddLoop(melody, sounds.melody, 0.5f)->music = true;
  GameObject* bass = scene.CreateGameObject("BG Music Bass", sfx->transform());
  AddLoop(bass, sounds.bass, 0.5f)->music = true;
  objects.BGMusicLoops = {melody, bass};

  GameObject* countdown = scene.CreateGameObject("CountDown", sfx->transform());
  AddLoop(countdown, sounds.countdown, 0.8f);
  // Being off keeps the beat silent; activating the object is enough to start it.
  countdown->SetActive(false);
  objects.CountDown = countdown;

  objects.LevelCompleteSFX = sounds.levelComplete;
  objects.LevelFailedSFX = sounds.levelFailed;
}

}  // namespace

// Stands for the first entry of the character list, so reordering that list changes this scene.
void BuildGamePlay(Scene& scene) { BuildGamePlayFor(scene, kPlayerCharacters[0]); }

void BuildGamePlayFor(Scene& scene, const PlayerCharacter& character) {
  const CityMap city = BuildWorld(scene);

  GameObject* holder = scene.CreateGameObject("GameController");
  // The tag lets other code find the controller without holding a reference to it.
  holder->SetTag(GameController::kTag);
  auto* controller = holder->AddComponent<GameController>();
  controller->PreviousScene = Scenes::MainMenu;
  controller->PlayableLevels = kPlayableLevels;
  controller->GameWinDelay = kGameWinDelay;
  controller->GameLooseDelay = kGameLooseDelay;
  holder->AddComponent<LevelClock>()->controller = controller;

  BuildSounds(scene, *controller);
  // Must be filled before the enemies, hazards and player are built, as they work from these
  // levels. The flag tells the level builder that the character is the dragon.
  controller->Levels = BuildGamePlayLevels(scene, character.form == CharacterForm::Dragon);
  BuildGamePlayEnemies(scene, controller->Levels);
  BuildGamePlayHazards(scene, city, *controller);

  // The player's forms, each with its own camera, at the start of the level being played.
  Handler* handler = BuildGamePlayPlayer(scene, *controller, character);
  // Fills the handler with the ship templates and their spawn points, so it needs the handler just
  // made.
  BuildGamePlayShips(scene, *handler);
  BuildGamePlayTraffic(scene, city, *handler);
  // Has to precede the attack builders below, which look up the forms' control panels in the
  // handler to place their buttons.
  BuildGamePlayHud(scene, *handler);
  // The dragon fights with its own fire; the robot characters arm all three forms and roll.
  if (character.form == CharacterForm::Dragon) {
    BuildDragonAttacks(scene, *handler);
  } else {
    BuildRobotAttacks(scene, *handler);
    BuildCarGun(scene, *handler);
    BuildFormWeapons(scene, *handler);
    BuildAimShoot(scene, *handler);
    BuildRolling(scene, *handler);
  }
  BuildGamePlayAgents(scene, city, controller->Levels, *handler);
  // Comes after the HUD and the attacks, so the form shown first is already complete.
  ShowStartingForm(*handler, character);
  BuildGamePlayVehicles(scene, city);
  BuildGamePlayUi(scene, *controller);
}

}  // namespace iron

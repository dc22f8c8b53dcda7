#include "app/LevelBot.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "enemies/Dragon.h"
#include "level/GameController.h"
#include "level/KillObjective.h"
#include "platform/navigation/NavMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "player/Handler.h"

namespace iron {

namespace {

constexpr float kChangeTimeout = 5;  // a change that does not happen by then is given up
constexpr float kDriveSeconds = 1.0f;
constexpr float kRollSeconds = 1.5f;
constexpr float kTurnDeadBand = 12;  // degrees off the goal that need no steering
constexpr float kPickupReach = 6;  // metres from the robot that a pickup is worth a detour
constexpr float kPickupAhead = 0.8f;  // cosine of the widest angle off the way to the goal
constexpr float kReplanSeconds = 0.5f;
constexpr float kStuckSeconds = 1.5f;  // with less than kProgress metres made in that time
constexpr float kProgress = 0.75f;
constexpr float kBackOffSeconds = 0.8f;
constexpr float kCornerReached = 1.5f;  // metres from a path corner that count as there
constexpr float kThreatRange = 9;  // a foe this close on the way is fought before going on
constexpr float kStrikeReach = 2.4f;  // metres at which the robot stops and strikes
constexpr float kFaceBand = 8;  // degrees off the foe that need no turning while striking
constexpr float kStrikeArc = 30;  // degrees off the foe within which a strike is worth it
constexpr float kStrikeEvery = 0.4f;  // seconds between the combo's steps
constexpr float kBlastReach = 7;  // metres within which a heavy punch's blast reaches a foe
constexpr float kBlastEvery = 1.5f;  // seconds between heavy punches
// On the way to a foe beyond the fists the robot fires its shoulder shotgun (Q) when facing it.
constexpr float kShotgunFrom = 3.5f, kShotgunTo = 15;
constexpr float kShotgunArc = 10;
constexpr float kShotgunEvery = 1;
constexpr float kPickupGrab = 2.5f;  // a pickup chased this close that vanishes was taken
// The dragon fights low over the street: it dives (C) to a few metres up, breathes fire (F)
// on a foe close ahead and throws fire balls (E), which fall some 12 m ahead at that height,
// at one farther off.
constexpr float kFightHeight = 3;
constexpr float kBallFrom = 6, kBallTo = 11;  // metres to the foe within which it throws
constexpr float kBallStandOff = 9;            // how far it flies off when too close
constexpr float kBallEvery = 1.2f;
constexpr float kBallArc = 8;  // degrees off the foe within which a throw is worth it
// The dragon flies fast and turns wide: near the next point of its way it slows, and turns on
// the spot when that point is off to a side, so it does not circle round a marker.
constexpr float kFlyerSlowWithin = 25;
constexpr float kFlyerTurnOnTheSpot = 35;
// Throws that have not brought the foe down (a wall or a parked car may be in the way) send
// the dragon round to another side of it for a while.
constexpr int kThrowsBeforeCircling = 6;
constexpr float kCircleSeconds = 2.5f;
constexpr float kCircleRadius = 10;
constexpr float kBreathReach = 8;
constexpr float kBreathArc = 25;
constexpr float kBreathEvery = 3;

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Degrees from `from` to `to` about the vertical, positive to the right.
float YawBetween(Vector3 from, Vector3 to) {
  const float a = std::atan2(from.x, from.z);
  const float b = std::atan2(to.x, to.z);
  float d = (b - a) * 57.2957795f;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

GameObject* Raw(GameObject* object) { return object; }
GameObject* Raw(const Ref<GameObject>& object) { return object.get(); }

bool Gone(const GameObject* object) { return object == nullptr || !object->ActiveInHierarchy(); }

bool LevelOver() {
  const GameManager& session = GameManager::Instance();
  return session.GameStatus.has_value() || session.Objectives <= 0;
}

}  // namespace

bool LevelBot::BeforeFrame(float realDelta) {
  for (KeyCode key : releaseNext_) Input::Queue().Push(InputEvent::Key(key, false));
  releaseNext_.clear();
  Handler* handler = Handler::Instance.get();
  if (handler == nullptr || LevelOver()) {
    ReleaseAll();
    return false;
  }
  inStage_ += realDelta;
  Handler& h = *handler;
  switch (stage_) {
    case Stage::ToCar: Change(h, KeyCode::Alpha2, h.Car_Player.get(), Stage::Drive); break;
    case Stage::Drive:
      Hold(KeyCode::W, true);
      Timed(kDriveSeconds, Stage::CarToRobot);
      break;
    case Stage::CarToRobot: Change(h, KeyCode::Alpha1, h.Robot_Player.get(), Stage::ToAnimal); break;
    case Stage::ToAnimal: Change(h, KeyCode::Alpha3, h.Lizard_Player.get(), Stage::Roll); break;
    case Stage::Roll:
      Hold(KeyCode::W, true);
      Timed(kRollSeconds, Stage::AnimalToRobot);
      break;
    case Stage::AnimalToRobot:
      Change(h, KeyCode::Alpha1, h.Robot_Player.get(), Stage::Walk);
      break;
    case Stage::Walk: {
      CountDowns();
      GameObject* form = h.ActiveForm();
      if (form == nullptr) {
        ReleaseAll();
        break;
      }
      flying_ = form->GetComponentInChildren<Dragon>() != nullptr;
      CountPickup();
      Vector3 goal;
      const bool hasGoal = NextGoal(*form, goal);
      if (GameObject* foe = foe_.get()) {
        Fight(*form, *foe, realDelta);
      } else if (hasGoal) {
        WalkTo(*form, goal, realDelta);
      } else {
        ReleaseAll();
      }
      break;
    }
  }
  return true;
}

void LevelBot::Change(Handler& handler, KeyCode key, GameObject* target, Stage next) {
  if (!tapped_) {
    Hold(KeyCode::W, false);
    Tap(key);
    tapped_ = true;
  }
  const bool arrived = target != nullptr && target->ActiveSelf() && !handler.ChangeRunning();
  if (arrived) ++transformations_;
  if (arrived || inStage_ > kChangeTimeout) Timed(0, next);
}

void LevelBot::Timed(float seconds, Stage next) {
  if (inStage_ < seconds) return;
  if (next == Stage::CarToRobot || next == Stage::AnimalToRobot) Hold(KeyCode::W, false);
  stage_ = next;
  inStage_ = 0;
  tapped_ = false;
}

// The marker of the objective in play, or a pickup close to the way there.
bool LevelBot::NextGoal(const GameObject& form, Vector3& goal) {
  chasing_ = nullptr;
  GameObject* holder = GameObject::FindWithTag(GameController::kTag);
  const GameController* controller = holder != nullptr ? holder->GetComponent<GameController>()
                                                       : nullptr;
  if (controller == nullptr) return false;
  const int level = controller->currentLevel();
  const int objective = controller->FinishCount() - 1;
  if (level < 1 || level > static_cast<int>(controller->Levels.size())) return false;
  const auto& objectives = controller->Levels[static_cast<std::size_t>(level - 1)].Objectives;
  if (objective < 0 || objective >= static_cast<int>(objectives.size())) return false;
  const GameObject* marker = objectives[static_cast<std::size_t>(objective)].FinishPoint.get();
  if (marker == nullptr) return false;

  foe_ = PickFoe(form, marker);
  const Vector3 at = form.transform()->Position();
  goal = marker->transform()->Position();
  const Vector3 way = Flat(goal - at);
  float best = std::min(kPickupReach, way.Magnitude());
  for (const char* tag : {"Coin", "Germs", "Cash", "Health"}) {
    for (GameObject* item : GameObject::FindGameObjectsWithTag(tag)) {
      if (std::find(skipped_.begin(), skipped_.end(), item) != skipped_.end()) continue;
      const Vector3 to = Flat(item->transform()->Position() - at);
      const float distance = to.Magnitude();
      if (distance >= best || distance < 0.01f) continue;
      if (Vector3::Dot(to / distance, Vector3::Normalize(way)) < kPickupAhead) continue;
      best = distance;
      goal = item->transform()->Position();
      chasing_ = item;
    }
  }
  chaseClose_ = chasing_ && Vector3::Distance(Flat(goal), Flat(at)) < kPickupGrab;
  return true;
}

// The nearest foe standing of the fight in play; else one close enough to stop the way on.
GameObject* LevelBot::PickFoe(const GameObject& form, const GameObject* objective) const {
  const Vector3 at = Flat(form.transform()->Position());
  const auto nearest = [&](const auto& candidates, float range) {
    GameObject* best = nullptr;
    for (const auto& candidate : candidates) {
      GameObject* foe = Raw(candidate);
      if (!KillObjective::Standing(foe)) continue;
      const float distance = Vector3::Distance(Flat(foe->transform()->Position()), at);
      if (distance >= range) continue;
      range = distance;
      best = foe;
    }
    return best;
  };
  const KillObjective* fight = objective != nullptr ? objective->GetComponent<KillObjective>() : nullptr;
  if (fight != nullptr && fight->IsActiveAndEnabled()) {
    if (GameObject* foe = nearest(fight->Targets, 1e9f)) return foe;
  }
  return nearest(GameObject::FindGameObjectsWithTag("Enemy"), kThreatRange);
}

// A foe within the heavy punch's blast gets one every little while; out of reach of the fists
// it closes on the foe, in reach it stands, turns to face it and kicks and punches in turn.
// The dragon keeps its distance and throws instead.
void LevelBot::Fight(const GameObject& form, GameObject& foe, float realDelta) {
  const Transform* t = form.transform();
  const Vector3 to = Flat(foe.transform()->Position() - t->Position());
  sinceAttack_ += realDelta;
  sinceBlast_ += realDelta;
  sinceShot_ += realDelta;
  if (std::find(fought_.begin(), fought_.end(), &foe) == fought_.end()) fought_.push_back(&foe);
  if (flying_) return FightFromTheAir(form, foe, realDelta);
  if (to.Magnitude() <= kBlastReach && sinceBlast_ >= kBlastEvery) {
    sinceBlast_ = 0;
    Attack(KeyCode::P);
  }
  if (to.Magnitude() > kStrikeReach) {
    WalkTo(form, foe.transform()->Position(), realDelta);
    Shoot(form, to);
    return;
  }
  sinceProgress_ = 0;
  progressAt_ = t->Position();
  Hold(KeyCode::W, false);
  Hold(KeyCode::LeftShift, false);
  const float error = YawBetween(Flat(t->Forward()), to);
  Hold(KeyCode::D, error > kFaceBand);
  Hold(KeyCode::A, error < -kFaceBand);
  if (std::fabs(error) > kStrikeArc || sinceAttack_ < kStrikeEvery) return;
  sinceAttack_ = 0;
  Attack(combo_++ % 2 == 0 ? KeyCode::K : KeyCode::L);
}

// Right on top of the foe it flies off a little; within range it hovers, turns to the foe and
// breathes on it or throws; farther off it closes in.
void LevelBot::FightFromTheAir(const GameObject& form, GameObject& foe, float realDelta) {
  const Transform* t = form.transform();
  const Vector3 to = Flat(foe.transform()->Position() - t->Position());
  const float distance = to.Magnitude();
  Hold(KeyCode::C, t->Position().y > kFightHeight);
  if (throwingAt_.get() != &foe) {
    throwingAt_ = &foe;
    throwsAtFoe_ = 0;
    circling_ = 0;
  }
  if (circling_ > 0) {
    circling_ -= realDelta;
    const Vector3 across = Vector3::Normalize(Vector3::Cross(Vector3::up(), to)) * circleSide_;
    WalkTo(form, foe.transform()->Position() + across * kCircleRadius, realDelta);
    return;
  }
  const float error = YawBetween(Flat(t->Forward()), to);
  if (distance <= kBreathReach && std::fabs(error) <= kBreathArc && sinceBlast_ >= kBreathEvery) {
    sinceBlast_ = 0;
    Attack(KeyCode::F);
  }
  if (distance < kBreathReach / 2) {
    const Vector3 away = distance > 0.01f ? to / -distance : Flat(t->Forward());
    WalkTo(form, t->Position() + away * kBallStandOff, realDelta);
    return;
  }
  if (distance > kBallTo) {
    WalkTo(form, foe.transform()->Position(), realDelta);
    return;
  }
  sinceProgress_ = 0;
  progressAt_ = t->Position();
  Hold(KeyCode::W, false);
  Hold(KeyCode::LeftShift, false);
  Hold(KeyCode::D, error > kBallArc / 2);
  Hold(KeyCode::A, error < -kBallArc / 2);
  if (std::fabs(error) > kBallArc || distance < kBallFrom || sinceAttack_ < kBallEvery) return;
  sinceAttack_ = 0;
  Attack(KeyCode::E);
  if (++throwsAtFoe_ % kThrowsBeforeCircling != 0) return;
  circling_ = kCircleSeconds;
  circleSide_ = -circleSide_;
}

void LevelBot::Shoot(const GameObject& form, Vector3 toFoe) {
  const float distance = toFoe.Magnitude();
  if (distance < kShotgunFrom || distance > kShotgunTo || sinceShot_ < kShotgunEvery) return;
  if (std::fabs(YawBetween(Flat(form.transform()->Forward()), toFoe)) > kShotgunArc) return;
  sinceShot_ = 0;
  Attack(KeyCode::Q);
}

void LevelBot::Attack(KeyCode key) {
  Tap(key);
  ++shots_;
}

// A foe it has fought that is down now counts as its kill.
void LevelBot::CountDowns() {
  const auto down = [](const Ref<GameObject>& foe) { return !KillObjective::Standing(foe.get()); };
  kills_ += static_cast<int>(std::count_if(fought_.begin(), fought_.end(), down));
  fought_.erase(std::remove_if(fought_.begin(), fought_.end(), down), fought_.end());
}

void LevelBot::CountPickup() {
  if (chaseClose_ && Gone(chasing_.get())) ++pickups_;
  chaseClose_ = false;
}

// The next corner of the way round the buildings, planned again every little while.
Vector3 LevelBot::Waypoint(Vector3 from, Vector3 goal, float realDelta) {
  sincePlan_ += realDelta;
  if (sincePlan_ >= kReplanSeconds || Vector3::Distance(goal, plannedGoal_) > 0.5f) {
    sincePlan_ = 0;
    plannedGoal_ = goal;
    if (!NavMesh::CalculatePath(from, goal, NavMesh::AllAreas, path_)) path_.ClearCorners();
  }
  for (const Vector3& corner : path_.corners) {
    if (Vector3::Distance(Flat(corner), Flat(from)) > kCornerReached) return corner;
  }
  return goal;
}

// Something the mesh does not know of (a bench, a parked car) can hold the robot up: when it
// has hardly moved for a while it backs off turning, then jumps and goes on.
bool LevelBot::Unstick(const Transform& t, float realDelta) {
  if (backingOff_ > 0) {
    backingOff_ -= realDelta;
    Hold(KeyCode::W, false);
    Hold(KeyCode::A, false);
    Hold(KeyCode::S, backingOff_ > 0);
    Hold(KeyCode::D, backingOff_ > 0);
    if (backingOff_ <= 0) Tap(KeyCode::Space);
    return true;
  }
  sinceProgress_ += realDelta;
  if (Vector3::Distance(Flat(t.Position()), Flat(progressAt_)) > kProgress) {
    progressAt_ = t.Position();
    sinceProgress_ = 0;
  }
  if (sinceProgress_ < kStuckSeconds) return false;
  sinceProgress_ = 0;
  // A pickup it can't get to is left where it is.
  if (chasing_) skipped_.push_back(chasing_);
  backingOff_ = kBackOffSeconds;
  return true;
}

void LevelBot::WalkTo(const GameObject& form, Vector3 goal, float realDelta) {
  const Transform* t = form.transform();
  if (Unstick(*t, realDelta)) return;
  const Vector3 next = Waypoint(t->Position(), goal, realDelta);
  const float error = YawBetween(Flat(t->Forward()), Flat(next - t->Position()));
  const bool near = flying_ && Vector3::Distance(Flat(next), Flat(t->Position())) < kFlyerSlowWithin;
  Hold(KeyCode::W, !near || std::fabs(error) < kFlyerTurnOnTheSpot);
  Hold(KeyCode::LeftShift, !near);
  Hold(KeyCode::D, error > kTurnDeadBand);
  Hold(KeyCode::A, error < -kTurnDeadBand);
}

void LevelBot::Tap(KeyCode key) {
  Input::Queue().Push(InputEvent::Key(key, true));
  releaseNext_.push_back(key);
  ++keyPresses_;
}

void LevelBot::Hold(KeyCode key, bool held) {
  const auto found = std::find(held_.begin(), held_.end(), key);
  const bool isHeld = found != held_.end();
  if (held == isHeld) return;
  Input::Queue().Push(InputEvent::Key(key, held));
  if (held) {
    held_.push_back(key);
    ++keyPresses_;
  } else {
    held_.erase(found);
  }
}

void LevelBot::ReleaseAll() {
  for (KeyCode key : held_) Input::Queue().Push(InputEvent::Key(key, false));
  held_.clear();
}

}  // namespace iron

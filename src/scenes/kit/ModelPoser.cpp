/*
 * Poses a model's joints each frame from the state its animator is in. Start records the rest pose
 * of the joints it finds by name, and each state of the controller is matched to a motion by its
 * name, again whenever the controller changes. Each late update builds a new pose of joint turns
 * in degrees and a hips shift, blends in the state being left and any crouch, and writes the
 * joints that differ. Turns are offsets from rest, so errors do not pile up; the clock, step cycle
 * and crouch amount carry over between frames.
 */
#include "scenes/kit/ModelPoser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

using Motion = ModelPoser::Motion;
using Pose = ModelPoser::Pose;

// The position in this list is the joint's index in poses and slots, so the order has to match the
// Joint enum.
constexpr std::string_view kJointNames[ModelPoser::kJoints] = {
    "Hips",    "Head",     "LeftArm",  "RightArm",  "LeftForearm", "RightForearm",
    "LeftLeg", "RightLeg", "LeftShin", "RightShin", "Wing_L",      "Wing_R"};

constexpr float kTau = 6.2831853f;
constexpr float kPi = 3.14159265f;

bool Contains(std::string_view text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
           // The cast matters: tolower is undefined for a negative char.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

// 1, 2 or 3 for the strength a name tells ("Small"/"1", "Medium"/"2", "Big"/"3").
int Strength(std::string_view name) {
  // The strongest is tested first, so "BigKick2" counts as 3. A name with no mark counts as 1.
  if (Contains(name, "Big") || Contains(name, "3") || Contains(name, "Heavy")) return 3;
  if (Contains(name, "Medium") || Contains(name, "2")) return 2;
  return 1;
}

float Smooth(float t) {
  // Eases in and out, 0.25 giving about 0.16. The clamp lets callers pass times before the start
  // or after the end of a phase, as Throw does.
  t = Mathf::Clamp01(t);
  return t * t * (3 - 2 * t);
}
// Up and back down over the pass.
float Bell(float t) { return std::sin(kPi * Mathf::Clamp01(t)); }
// A blow: out by `peak`, held a moment, back by the end.
float Strike(float t, float peak) {
  // The smaller of a rise and a fall. With a peak of 0.4 the rise is full at 0.4, the fall begins
  // at 0.6, and the value is back at 0 when t is 1.
  return std::min(Smooth(t / peak), Smooth((1 - t) / (1 - peak) * 1.5f));
}

// Adds to the turns already there. X keeps its sign and Y and Z flip, so both sides make the same
// movement mirrored across the body.
void Mirror(Pose& p, ModelPoser::Joint left, ModelPoser::Joint right, Vector3 leftTurn) {
  p.turn[left] = p.turn[left] + leftTurn;
  p.turn[right] = p.turn[right] + Vector3{leftTurn.x, -leftTurn.y, -leftTurn.z};
}

// The base under every motion. A breath takes 2.5 s, during which the arms sway between 3 and 7
// degrees out from the body.
void Idle(float clock, Pose& p) {
  const float breath = std::sin(kTau * clock / 2.5f);
  p.hipsShift.y = 0.012f * breath;
  p.turn[ModelPoser::kHead].x = 3 * breath;
  Mirror(p, ModelPoser::kLeftArm, ModelPoser::kRightArm, {0, 0, -(5 + 2 * breath)});
  Mirror(p, ModelPoser::kLeftForearm, ModelPoser::kRightForearm, {-10, 0, 0});
}

void Locomotion(float speed, float cycle, Pose& p) {
  const float s = Mathf::Clamp01(speed);
  const float m = Mathf::Clamp01(s * 4);  // a creeping stick barely lifts the feet
  const float w = kTau * cycle;
  const float sw = std::sin(w), cw = std::cos(w);
  // The swing grows with speed, and m fades it out near a standstill: at speed 0.1, m is 0.4 and
  // the legs swing 9 degrees; at full speed they swing 45.
  const float leg = (20 + 25 * s) * m, arm = (15 + 35 * s) * m, knee = (10 + 55 * s) * m;
  // A negative X turn brings a limb forward. The legs oppose each other, and each arm opposes the
  // leg on its own side.
  p.turn[ModelPoser::kLeftLeg].x -= leg * sw;
  p.turn[ModelPoser::kRightLeg].x += leg * sw;
  // The knee bends just in the half cycle when its leg travels forward, which lifts the foot; on
  // the way back the leg is straight.
  p.turn[ModelPoser::kLeftShin].x += knee * std::max(0.0f, cw);
  p.turn[ModelPoser::kRightShin].x += knee * std::max(0.0f, -cw);
  p.turn[ModelPoser::kLeftArm].x += arm * sw;
  p.turn[ModelPoser::kRightArm].x -= arm * sw;
  Mirror(p, ModelPoser::kLeftForearm, ModelPoser::kRightForearm, {-(10 + 60 * s) * m, 0, 0});
  p.turn[ModelPoser::kHips].x += 12 * s * m;
  p.turn[ModelPoser::kHips].y += 6 * s * m * sw;
  // Sinks twice a cycle, deepest as the legs pass each other, and is taken off the idle bob
  // already in the pose.
  p.hipsShift.y -= (0.02f + 0.05f * s) * m * std::fabs(cw);
}

// One held pose without a time in it, so it fits a jump of any length.
void Airborne(Pose& p) {
  p.turn[ModelPoser::kLeftLeg].x = -35;
  p.turn[ModelPoser::kLeftShin].x = 55;
  p.turn[ModelPoser::kRightLeg].x = -10;
  p.turn[ModelPoser::kRightShin].x = 30;
  Mirror(p, ModelPoser::kLeftArm, ModelPoser::kRightArm, {-20, 0, -50});
  Mirror(p, ModelPoser::kLeftForearm, ModelPoser::kRightForearm, {-30, 0, 0});
}

void Guard(Pose& p, float weight) {
  Mirror(p, ModelPoser::kLeftArm, ModelPoser::kRightArm, {-40 * weight, 0, 0});
  Mirror(p, ModelPoser::kLeftForearm, ModelPoser::kRightForearm, {-80 * weight, 0, 0});
}

void Kick(int strength, float t, Pose& p) {
  // Fully out from 0.4 to 0.6 of the state.
  const float k = Strike(t, 0.4f);
  Guard(p, Bell(t));
  auto& leg = p.turn[ModelPoser::kRightLeg];
  switch (strength) {
    case 1:  // front kick
      leg.x = -85 * k;
      // The knee folds on the way out and the factor 1 - k straightens it at full reach: about 21
      // degrees at t = 0.2, 5 at t = 0.4.
      p.turn[ModelPoser::kRightShin].x = 5 + 55 * Bell(t) * (1 - k);
      p.turn[ModelPoser::kLeftLeg].x = 10 * k;
      p.turn[ModelPoser::kHips].x = -12 * k;
      break;
    case 2:  // side kick
      leg = {-20 * k, 0, 75 * k};
      p.turn[ModelPoser::kRightShin].x = 40 * Bell(t) * (1 - k);
      p.turn[ModelPoser::kHips].z = -20 * k;
      p.turn[ModelPoser::kLeftArm].z = -40 * k;
      break;
    default:  // spinning kick: one full turn, back where it started
      // Wrapped to half a turn either way, so 270 becomes -90 and the end reads 0, not 360.
      // Blending interpolates these plain numbers, and from 360 it would spin the body back on
      // leaving the state.
      p.turn[ModelPoser::kHips].y = Mathf::DeltaAngle(0, 360 * Smooth(t));
      leg = {-45 * k, 0, 70 * k};
      Mirror(p, ModelPoser::kLeftArm, ModelPoser::kRightArm, {0, 0, -50 * k});
      break;
  }
}

void Punch(int strength, float t, Pose& p) {
  const float k = Strike(t, strength == 3 ? 0.5f : 0.35f);
  // Comes before the switch, which then overwrites the joints of the striking arm; the other arm
  // keeps its guard.
  Guard(p, 1);
  switch (strength) {
    case 1:  // right jab
      // Goes from the guard's -40 to -90 and back while the elbow opens from -85 to -5, so the
      // blow starts and ends in the guard.
      p.turn[ModelPoser::kRightArm].x = -90 * k - 40 * (1 - k);
      p.turn[ModelPoser::kRightForearm].x = -80 * (1 - k) - 5;
      p.turn[ModelPoser::kHips].y = -20 * k;
      break;
    case 2:  // left hook
      p.turn[ModelPoser::kLeftArm] = {-85 * k - 40 * (1 - k), 0, 30 * k};
      p.turn[ModelPoser::kLeftForearm].x = -70;
      p.turn[ModelPoser::kHips].y = 25 * k;
      break;
    default:  // uppercut from a crouch
      // Doubling t ends the crouch at half time, as the clamp in Bell holds it at 0 from there; by
      // then the fist is fully up.
      p.hipsShift.y = -0.15f * Bell(2 * t) * (1 - k);
      p.turn[ModelPoser::kRightArm].x = 40 * Bell(t) * (1 - k) - 160 * k;
      p.turn[ModelPoser::kRightForearm].x = -60 * (1 - k);
      p.turn[ModelPoser::kHips].x = -10 * k;
      break;
  }
}

void Throw(float t, Pose& p) {
  // Three phases in turn: the arm winds back to 70 degrees by 0.45, whips through to -120 by 0.65,
  // and everything fades to rest between 0.75 and 1.
  const float windup = Smooth(t / 0.45f);
  const float release = Smooth((t - 0.45f) / 0.2f);
  const float fade = 1 - Smooth((t - 0.75f) / 0.25f);
  p.turn[ModelPoser::kRightArm].x = (70 * windup - 190 * release) * fade;
  p.turn[ModelPoser::kRightForearm].x = -40 * fade;
  p.turn[ModelPoser::kLeftArm].x = -50 * fade;
  p.turn[ModelPoser::kHips].y = (25 * windup - 55 * release) * fade;
}

void SuperPunch(float t, Pose& p) {
  const float charge = Smooth(t / 0.5f);
  const float thrust = Strike(t, 0.65f);
  // The last factor is needed because charge stays at 1 while thrust falls back to 0; without it
  // the robot would end the blow crouched.
  const float crouch = charge * (1 - thrust) * (1 - Smooth((t - 0.8f) / 0.2f));
  p.hipsShift = {0, -0.25f * crouch, 0.35f * thrust};
  p.turn[ModelPoser::kRightArm].x = 60 * crouch - 95 * thrust;
  p.turn[ModelPoser::kLeftArm].x = 60 * crouch + 30 * thrust;
  Mirror(p, ModelPoser::kLeftForearm, ModelPoser::kRightForearm, {-90 * (1 - thrust), 0, 0});
  p.turn[ModelPoser::kHips].x = 20 * crouch + 15 * thrust;
  p.turn[ModelPoser::kLeftLeg].x = -40 * crouch;
  p.turn[ModelPoser::kLeftShin].x = 60 * crouch;
  p.turn[ModelPoser::kRightLeg].x = 30 * crouch;
}

void Hit(float t, Pose& p) {
  // Zero at both ends, so the recoil leaves the idle pose and returns to it.
  const float e = Bell(t);
  p.turn[ModelPoser::kHips].x = -22 * e;
  p.turn[ModelPoser::kHead].x = -25 * e;
  p.hipsShift.z = -0.1f * e;
  Mirror(p, ModelPoser::kLeftArm, ModelPoser::kRightArm, {-30 * e, 0, -35 * e});
}

void Dying(float t, Pose& p) {
  // Never comes back: past t = 1 the clamp keeps the body lying for as long as the state lasts.
  // The sideways and downward figures suit hips that rest about 1 above the root.
  const float d = Smooth(t);
  p.turn[ModelPoser::kHips].x = -88 * d;
  p.hipsShift = {0, -0.78f * d, -0.5f * d};
  p.turn[ModelPoser::kHead].x = -20 * d;
  Mirror(p, ModelPoser::kLeftArm, ModelPoser::kRightArm, {-20 * d, 0, -75 * d});
  p.turn[ModelPoser::kLeftLeg].x = 10 * d;
  p.turn[ModelPoser::kRightLeg].x = -15 * d;
}

void Fly(float clock, Pose& p) {
  // Driven by the clock and not the state's time, so it goes on without a seam however long the
  // state lasts. On a model without wing joints the flap has no effect.
  const float flap = std::sin(kTau * clock * 1.5f);
  p.turn[ModelPoser::kHips].x = 70;
  p.turn[ModelPoser::kHead].x = -55;
  p.turn[ModelPoser::kRightArm].x = -160;
  p.turn[ModelPoser::kLeftArm].x = 15;
  Mirror(p, ModelPoser::kLeftLeg, ModelPoser::kRightLeg, {10, 0, 0});
  Mirror(p, ModelPoser::kLeftShin, ModelPoser::kRightShin, {15, 0, 0});
  p.hipsShift.y = 0.1f * std::sin(kTau * clock * 0.5f);
  Mirror(p, ModelPoser::kLeftWing, ModelPoser::kRightWing, {0, 0, 12 * flap});
}

void Aim(Pose& p) {
  p.turn[ModelPoser::kRightArm].x = -90;
  p.turn[ModelPoser::kLeftArm] = {-80, 0, 20};
  // Added to idle's own -10, so the elbows end up bent by 20 degrees.
  Mirror(p, ModelPoser::kLeftForearm, ModelPoser::kRightForearm, {-10, 0, 0});
}

// 0 standing, 1 folded down into a compact block.
void Fold(float f, Pose& p) {
  // The hips and head are set but the limbs are added to, so this expects a pose holding nothing
  // more than the idle.
  p.hipsShift.y = -0.45f * f;
  p.turn[ModelPoser::kHips].x = 35 * f;
  p.turn[ModelPoser::kHead].x = 30 * f;
  Mirror(p, ModelPoser::kLeftArm, ModelPoser::kRightArm, {-50 * f, 0, 10 * f});
  Mirror(p, ModelPoser::kLeftForearm, ModelPoser::kRightForearm, {-110 * f, 0, 0});
  Mirror(p, ModelPoser::kLeftLeg, ModelPoser::kRightLeg, {-110 * f, 0, 0});
  Mirror(p, ModelPoser::kLeftShin, ModelPoser::kRightShin, {130 * f, 0, 0});
}

Transform* FindDeep(Transform& t, std::string_view name) {
  for (Transform* child : t.Children()) {
    // A child is tested before its own descendants, and the first match wins when names repeat.
    // The starting transform itself is not tested.
    if (child->name() == name) return child;
    if (Transform* found = FindDeep(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

ModelPoser::Motion ModelPoser::MotionOf(std::string_view n) {
  // Words match anywhere in a name, whatever their case, so the order of the tests settles names
  // that hold several: "PunchHit" is a hit.
  if (Contains(n, "Dead") || Contains(n, "Death") || Contains(n, "Die")) return Motion::Dying;
  if (Contains(n, "Hit") || Contains(n, "Damage")) return Motion::Hit;
  // Has to stand before the plain punch test, which would match it too.
  if (Contains(n, "SuperPunch")) return Motion::SuperPunch;
  if (Contains(n, "Fire") || Contains(n, "Throw") || Contains(n, "Special")) return Motion::Throw;
  if (Contains(n, "Kick")) {
    const int s = Strength(n);
    return s == 1 ? Motion::Kick1 : s == 2 ? Motion::Kick2 : Motion::Kick3;
  }
  // A bare "Attack" has to be the whole name, which lets "MoveAttack" pass on to the airborne test
  // below.
  if (Contains(n, "Punch") || Contains(n, "Attack1") || Contains(n, "Attack2") ||
      Contains(n, "Attack3") || n == "Attack") {
    const int s = Strength(n);
    return s == 1 ? Motion::Punch1 : s == 2 ? Motion::Punch2 : Motion::Punch3;
  }
  if (Contains(n, "Fly")) return Motion::Fly;
  if (Contains(n, "Jump") || Contains(n, "Airborne") || Contains(n, "Fall") || Contains(n, "Air") ||
      Contains(n, "MoveAttack")) {
    return Motion::Airborne;
  }
  // Compared whole, so a longer name such as "StrafeForward" goes on to the aiming test.
  if (n == "Forward") return Motion::FoldForward;
  if (n == "Backwards" || n == "Backward") return Motion::FoldBackwards;
  if (Contains(n, "Aim") || Contains(n, "Shoot") || Contains(n, "Strafe")) return Motion::Aim;
  if (Contains(n, "Walk") || Contains(n, "Run") || Contains(n, "Grounded") ||
      Contains(n, "Locomotion") || Contains(n, "Move") || Contains(n, "Chase")) {
    return Motion::Locomotion;
  }
  return Motion::Idle;
}

void ModelPoser::WarnOnce(const char* what) {
  // One flag serves all the warnings, so a poser logs just the first of its troubles.
  if (warned_) return;
  warned_ = true;
  Debug::LogWarning("ModelPoser on \"" + gameObject()->name + "\" " + what);
}

void ModelPoser::Start() {
  FindJoints();
  // The result is not needed here, as each late update asks again.
  Resolve();
}

void ModelPoser::FindJoints() {
  jointsFound_ = false;
  for (int i = 0; i < kJoints; ++i) {
    JointSlot& slot = joints_[i];
    Transform* t = FindDeep(*transform(), kJointNames[i]);
    slot.transform = t;
    if (t == nullptr) continue;
    // Whatever pose the joints hold at this moment becomes the rest that later turns start from,
    // so they must not be moved before Start.
    slot.restPosition = t->LocalPosition();
    slot.restRotation = t->LocalRotation();
    jointsFound_ = true;
  }
  // A few missing joints are normal, wings on a robot for one; their slots stay empty and are
  // passed over.
  if (!jointsFound_) WarnOnce("finds none of the joints it poses: the model stays as built");
}

bool ModelPoser::Resolve() {
  if (!animator_) animator_ = gameObject()->GetComponent<Animator>();
  // The model may hang below the object that carries the animator. Until one is found, both
  // searches run again each frame.
  if (!animator_) animator_ = gameObject()->GetComponentInParent<Animator>();
  Animator* animator = animator_.get();
  if (animator == nullptr) {
    WarnOnce("has no Animator to follow: the model keeps its pose");
    return false;
  }
  const AnimatorController* c = animator->Controller().get();
  // Compared by address, so the states are learnt again just when the animator is given another
  // controller.
  if (c != controller_) {
    controller_ = c;
    if (c != nullptr) LearnStates(*c);
  }
  return c != nullptr && jointsFound_;
}

void ModelPoser::LearnStates(const AnimatorController& controller) {
  states_.clear();
  for (const auto& state : controller.States()) {
    const std::string_view name = state.name.text();
    // Without a "Forward" float, a state's name tells its pace.
    states_.push_back({state.name, MotionOf(name), Contains(name, "Run") ? 1.0f : 0.5f});
  }
  // Cleared first, so that nothing from the former controller remains. A parameter has to match in
  // name and type before it is ever read.
  hasForward_ = hasCrouch_ = false;
  int strafeFloats = 0;
  for (const auto& p : controller.Parameters()) {
    using T = AnimatorControllerParameterType;
    if (p.name == Name("Forward") && p.type == T::Float) hasForward_ = true;
    if (p.name == Name("Crouch") && p.type == T::Bool) hasCrouch_ = true;
    if ((p.name == Name("StrafeForward") || p.name == Name("StrafeTurn")) && p.type == T::Float) {
      ++strafeFloats;
    }
  }
  // Both are required because StrafeAmount reads both.
  hasStrafe_ = strafeFloats == 2;
}

const ModelPoser::StateMotion& ModelPoser::Lookup(Name state) const {
  // Static, so the reference returned for a state not in the list stays valid.
  static const StateMotion unknown{};
  for (const StateMotion& s : states_) {
    if (s.state == state) return s;
  }
  return unknown;
}

void ModelPoser::PoseFor(Motion motion, float t, float speed, float clock, Pose& p) const {
  // Starting from an empty pose with the idle on top, a motion has to state just what differs from
  // standing.
  p = Pose{};
  Idle(clock, p);
  switch (motion) {
    case Motion::Idle: break;
    case Motion::Locomotion: Locomotion(speed, cycle_, p); break;
    case Motion::Airborne: Airborne(p); break;
    case Motion::Kick1: Kick(1, t, p); break;
    case Motion::Kick2: Kick(2, t, p); break;
    case Motion::Kick3: Kick(3, t, p); break;
    case Motion::Punch1: Punch(1, t, p); break;
    case Motion::Punch2: Punch(2, t, p); break;
    case Motion::Punch3: Punch(3, t, p); break;
    case Motion::Throw: Throw(t, p); break;
    case Motion::SuperPunch: SuperPunch(t, p); break;
    case Motion::Hit: Hit(t, p); break;
    case Motion::Dying: Dying(t, p); break;
    case Motion::Fly: Fly(clock, p); break;
    case Motion::Aim: Aim(p); break;
    case Motion::FoldForward: Fold(Smooth(t), p); break;
    // The same fold played in reverse: compact at t = 0, standing at t = 1, so it picks up where
    // the forward fold ends.
    case Motion::FoldBackwards: Fold(1 - Smooth(t), p); break;
  }
}

void ModelPoser::Apply(const Pose& pose) {
  // A joint left as it was last frame is not written: every write tells the joint's whole
  // subtree to recompute, which is most of what posing costs. One that something else has
  // turned since (an arm bent to a goal after the pose) is posed again.
  for (int i = 0; i < kJoints; ++i) {
    JointSlot& slot = joints_[i];
    const bool hips = i == kHips;
    Transform* t = slot.transform.get();
    if (t == nullptr) continue;
    if (slot.written && slot.turn == pose.turn[i] && (!hips || shift_ == pose.hipsShift) &&
        t->LocalRotation() == slot.wrote) {
      continue;
    }
    // Rest first, then the turn, so the angles are about the joint's own axes as built.
    const Quaternion rotation = slot.restRotation * Quaternion::Euler(pose.turn[i]);
    if (hips) {
      t->SetLocalPositionAndRotation(slot.restPosition + pose.hipsShift, rotation);
      shift_ = pose.hipsShift;
    } else {
      t->SetLocalRotation(rotation);
    }
    slot.turn = pose.turn[i];
    // Read back and not copied from `rotation`, because the test above compares exactly and the
    // transform may store a slightly different value.
    slot.wrote = t->LocalRotation();
    slot.written = true;
  }
}

void ModelPoser::Blend(const Pose& other, float weight) {
  for (int i = 0; i < kJoints; ++i) {
    // Weight 0 keeps the current pose and 1 takes the other: 40 degrees blended with 0 at 0.25
    // gives 30.
    pose_.turn[i] = Vector3::LerpUnclamped(pose_.turn[i], other.turn[i], weight);
  }
  pose_.hipsShift = Vector3::LerpUnclamped(pose_.hipsShift, other.hipsShift, weight);
}

// Crouching ("Crouch" on the animator) sinks a standing or walking robot part of the way into
// its folded pose, easing in and out.
void ModelPoser::Crouch(const Animator& animator, float dt) {
  // A blow, hit or jump counts as not low, so the crouch eases out during it and returns
  // afterwards.
  const bool low = hasCrouch_ && animator.GetBool("Crouch") &&
                   (current_ == Motion::Idle || current_ == Motion::Locomotion);
  // At 5 per second, going all the way down or up takes 0.2 s.
  crouch_ = Mathf::MoveTowards(crouch_, low ? 1.0f : 0.0f, 5 * dt);
  if (crouch_ <= 0) return;
  // Reuses the scratch pose, so this has to run after the outgoing state has been blended in.
  blend_ = Pose{};
  Idle(clock_, blend_);
  Fold(0.45f, blend_);
  // Fully crouched, the hips sink by 0.45 x 0.45 x 0.85, about 0.17.
  Blend(blend_, crouch_ * 0.85f);
}

float ModelPoser::StrafeAmount(const Animator& animator) {
  // Signs are dropped, as a step back or to the left moves the legs as much as its opposite.
  return std::max(std::fabs(animator.GetFloat("StrafeForward")),
                  std::fabs(animator.GetFloat("StrafeTurn")));
}

void ModelPoser::LateUpdate() {
  if (!Resolve()) return;
  const Animator& animator = *animator_;
  const AnimatorPose now = animator.Pose();
  if (now.state.empty()) return;
  // Follows the animator's speed, so pausing it at 0 also stops the breathing and the steps. A
  // speed that is not finite counts as 1, as it would otherwise spoil the clock and cycle for
  // good.
  const float dt = Time::DeltaTime() * (std::isfinite(animator.speed) ? animator.speed : 1);
  const StateMotion& state = Lookup(now.state);
  current_ = state.motion;
  float speed = hasForward_ ? std::fabs(animator.GetFloat("Forward")) : state.pace;
  // Strafing (aiming) steps at a walk.
  if (hasStrafe_) speed = std::max(speed, 0.5f * StrafeAmount(animator));
  speed = std::isfinite(speed) ? Mathf::Clamp01(speed) : 0;
  // From about 0.9 cycles a second at a creep to 1.8 at a full run. Below 0.02 the cycle waits,
  // and walking resumes on the same foot.
  if (speed > 0.02f) cycle_ = Mathf::Repeat(cycle_ + dt * (0.9f + 0.9f * speed), 1);
  // Wrapping keeps the float precise, and 1000 s holds whole numbers of breaths (400), flaps
  // (1500) and flying bobs (500), so no jump shows.
  clock_ = Mathf::Repeat(clock_ + dt, 1000);
  PoseFor(current_, now.normalizedTime, speed, clock_, pose_);
  const float w = Mathf::Clamp01(now.previousWeight);
  if (w > 0 && !now.previousState.empty()) {
    // The outgoing state shares the speed, clock and step cycle of the current one, so two walking
    // states stay in step while they blend. Its weight is the share it still has.
    PoseFor(Lookup(now.previousState).motion, now.previousNormalizedTime, speed, clock_, blend_);
    Blend(blend_, w);
  }
  Crouch(animator, dt);
  Apply(pose_);
}

}  // namespace iron

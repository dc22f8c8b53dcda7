/*
 * Turns the animator's current state into joint rotations. Start looks up the joints and records
 * their rest rotations; after that LateUpdate advances a clock, asks MotionNow which motion is
 * playing and how far along it is, has PoseOf compute the angles and writes them on top of the
 * rest pose. PoseOf depends on its arguments alone, and as each frame starts again from rest, no
 * error builds up.
 */
#include "scenes/kit/DragonPoser.h"

#include <cmath>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

using Pose = DragonPoser::Pose;
using Motion = DragonPoser::Motion;

// Listed in the order of the Joint enum, which indexes both this table and the pose.
constexpr std::string_view kJointNames[DragonPoser::kJoints] = {
    "Neck", "Head", "Jaw", "Wing_L", "Wing_R", "Tail1", "Tail2", "Tail3"};
constexpr float kTau = 6.2831853f;
constexpr float kPi = 3.14159265f;

// Rises from 0 to 1 at the halfway point and falls back to 0; times outside 0..1 are clamped to
// the ends.
float Bell(float t) { return std::sin(kPi * Mathf::Clamp01(t)); }

// Depth first, starting with the root itself; the first exact match wins, and null means no match.
Transform* FindDeep(Transform* root, std::string_view name) {
  if (root->gameObject()->name == name) return root;
  for (Transform* child : root->Children()) {
    if (Transform* found = FindDeep(child, name)) return found;
  }
  return nullptr;
}

// Positive lifts both wings; the left wing reaches along -x, so it turns the other way.
void Wings(Pose& p, float up) {
  p[DragonPoser::kLeftWing].z = -up;
  p[DragonPoser::kRightWing].z = up;
}

// The sway is a wave running down the tail: each segment lags the one before by 0.3 of a cycle and
// swings wider. An amount of 8 gives 8, 12 and 16 degrees.
void Tail(Pose& p, float clock, float amount) {
  for (int i = 0; i < 3; ++i) {
    const float phase = clock * 1.6f - 0.6f * static_cast<float>(i);
    p[DragonPoser::kTail1 + i].y = amount * (1 + 0.5f * static_cast<float>(i)) * std::sin(kTau * phase * 0.5f);
  }
}

}  // namespace

Pose DragonPoser::PoseOf(Motion motion, float time, float clock, float pace) {
  // Joints that a motion leaves alone stay at zero and so return to rest; this is what shuts the
  // jaw once the dragon is back in Fly.
  Pose p{};
  switch (motion) {
    case Motion::Fly: {
      // One beat a second when idle, up to 2.4 at full pace.
      const float beats = 1.0f + 1.4f * Mathf::Clamp01(pace);
      Wings(p, 10 + 38 * std::sin(kTau * beats * clock));
      p[kNeck].x = 4 * std::sin(kTau * beats * clock + 1.2f);
      // The head counters the neck's bob and so stays level.
      p[kHead].x = -p[kNeck].x;
      Tail(p, clock, 8);
      break;
    }
    case Motion::Breath:
      // Wings held wide with a quick flutter, the neck bowed to the street, the jaw agape.
      Wings(p, 18 + 6 * std::sin(kTau * 4 * clock));
      p[kNeck].x = 16 * std::min(1.0f, time * 6);
      p[kHead].x = 6 * std::min(1.0f, time * 6);
      // The jaw opens over the first sixth of the state and closes over the last eighth: at 0.95
      // it is at 38 * 0.4 = 15.2 degrees.
      p[kJaw].x = 38 * std::min(1.0f, time * 6) * Mathf::Clamp01((1 - time) * 8);
      Tail(p, clock, 4);
      break;
    case Motion::Throw: {
      // Back until the throw frame, then a snap forward with the mouth open.
      const float rear = time < 0.45f ? time / 0.45f : std::max(0.0f, 1 - (time - 0.45f) * 4);
      const float snap = time < 0.45f ? 0.0f : Bell((time - 0.45f) / 0.55f);
      p[kNeck].x = -25 * rear + 25 * snap;
      p[kHead].x = -15 * rear + 10 * snap;
      p[kJaw].x = 32 * snap;
      Wings(p, 25 * std::sin(kTau * 1.5f * clock));
      Tail(p, clock, 6);
      break;
    }
    case Motion::WingBeat:
      // One downstroke from 60 to -50 degrees, finished at 0.625 of the state and then held.
      Wings(p, 60 - 110 * Mathf::Clamp01(time * 1.6f));
      p[kNeck].x = -10 * Bell(time);
      Tail(p, clock, 3);
      break;
  }
  return p;
}

void DragonPoser::Start() {
  animator_ = GetComponent<Animator>();
  for (int i = 0; i < kJoints; ++i) {
    Transform* joint = FindDeep(transform(), kJointNames[i]);
    // A missing joint leaves its slot empty, and LateUpdate passes over it.
    if (joint == nullptr) continue;
    joints_[i] = {joint, joint->LocalRotation()};
  }
}

DragonPoser::Motion DragonPoser::MotionNow(const Animator& animator, float& time) const {
  const AnimatorStateInfo state = animator.GetCurrentAnimatorStateInfo(0);
  // A looping state counts its rounds, so 2.3 becomes 0.3; a state that plays once stops at 1.
  time = state.loop ? state.normalizedTime - std::floor(state.normalizedTime) : Mathf::Clamp01(state.normalizedTime);
  if (state.IsName("Fly Flame Attack")) return Motion::Breath;
  if (state.IsName("FireBall")) return Motion::Throw;
  if (state.IsName("Jumping")) return Motion::WingBeat;
  return Motion::Fly;
}

void DragonPoser::LateUpdate() {
  const Animator* animator = animator_.get();
  if (animator == nullptr) {
    if (!warned_) Debug::LogWarning("DragonPoser on '" + gameObject()->name + "' has no Animator to follow");
    warned_ = true;
    return;
  }
  // The clock runs on across state changes, so the tail's sway does not restart with each attack.
  clock_ += Time::DeltaTime();
  float time = 0;
  current_ = MotionNow(*animator, time);
  pose_ = PoseOf(current_, time, clock_, animator->GetFloat("Forward"));
  for (int i = 0; i < kJoints; ++i) {
    if (Transform* joint = joints_[i].transform.get()) {
      // The pose turns the joint within its rest frame: the neck, built at 50 degrees, stands at
      // 66 with a pose of 16.
      joint->SetLocalRotation(joints_[i].rest * Quaternion::Euler(pose_[i]));
    }
  }
}

}  // namespace iron

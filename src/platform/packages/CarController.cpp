/*
 * Turns stored steering, pedal and handbrake input into steering angle, engine force and brake
 * impulse for each wheel of a Bullet raycast vehicle. Move checks and stores the input, and Drive
 * consumes it once per step. Within Drive the gear is settled first, because ratio, engine speed
 * and force all follow from it, and the anti-roll forces come last. AfterPose then reads the
 * wheels' contact state to start or pause one trail per wheel.
 */
#include "platform/packages/CarController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/packages/CarSettings.h"
#include "platform/packages/TouchInput.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

constexpr float kRadPerSecToRpm = 60.0f / (2 * Mathf::PI);
// Below this speed (m/s) a pedal means "go that way" rather than "brake".
constexpr float kStandstill = 1.0f;
// Seconds a gear is held after a shift; drive force is not cut meanwhile.
constexpr float kShiftPause = 0.35f;
// A car left alone below this speed (m/s) is held by its brakes, so it does not creep.
constexpr float kParked = 0.4f;

}  // namespace

std::vector<VehicleChassis::Wheel> CarController::FindWheels() {
  return VehicleChassis::FindWheels(*transform(), wheelNames, "", Who());
}

void CarController::Stop() {
  input_ = {};
  gear_ = 0;
  steerAngle_ = 0;
  StopSkidMarks(true);
}

// Marks already laid stay and fade by themselves here, whereas Stop also wipes them.
void CarController::OnHidden() { StopSkidMarks(false); }

void CarController::Move(float steering, float accel, bool handbrake) {
  if (!AcceptInput({{"steering", steering}, {"accel", accel}},
                   {{"steering", input_.steering}, {"accel", input_.accel}})) {
    return;
  }
  // The clamp has to follow the check above, since std::clamp passes a NaN straight through.
  input_.steering = std::clamp(steering, -1.0f, 1.0f);
  input_.accel = std::clamp(accel, -1.0f, 1.0f);
  input_.handbrake = handbrake;
}

// Goes through Move so that touch input gets the same check and limits as a bot's.
void CarController::ReadInput() {
  Move(TouchInput::GetAxis("Horizontal"), TouchInput::GetAxis("Vertical"),
       TouchInput::GetButton("Brake"));
}

// Interpolates between neighbouring points, so the curve must be sorted by rpm; outside it the end
// values hold. With the default curve 1650 rpm lies halfway from 800 to 2500 and gives 220 Nm. The
// lower limit of 1 on the span avoids dividing by zero when two points share an rpm.
float CarController::Torque(float rpm) const {
  if (torqueCurve.empty()) return 0;
  if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
  for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
    const Vector2 a = torqueCurve[i - 1], b = torqueCurve[i];
    if (rpm <= b.x) return Mathf::Lerp(a.y, b.y, (rpm - a.x) / std::max(b.x - a.x, 1.0f));
  }
  return torqueCurve.back().y;
}

// Averages the rear wheels; without any, 0.35 m stands in so that Drive still has a radius to
// divide by.
float CarController::DrivenRadius() const {
  float sum = 0;
  int count = 0;
  for (const auto& w : Wheels()) {
    if (w.front) continue;
    sum += w.radius;
    ++count;
  }
  return count > 0 ? sum / static_cast<float>(count) : 0.35f;
}

// Moves at most one gear per call, then waits out the pause. The two thresholds must lie far
// enough apart that a shift does not undo itself: leaving first at 6000 rpm lands at 6000 * 2.2 /
// 3.4 = 3882 rpm in second, well above the 2800 that would shift back.
void CarController::ShiftGears(float wheelRpm) {
  const int top = static_cast<int>(gearRatios.size()) - 1;
  if (top < 0) return;
  gear_ = std::clamp(gear_, 0, top);
  if (shiftTimer_ > 0) return;
  const float rpm = wheelRpm * gearRatios[static_cast<std::size_t>(gear_)] * finalDrive;
  if (rpm > shiftUpRpm && gear_ < top) {
    ++gear_;
    shiftTimer_ = kShiftPause;
  } else if (rpm < shiftDownRpm && gear_ > 0) {
    --gear_;
    shiftTimer_ = kShiftPause;
  }
}

void CarController::Drive(float dt) {
  VehicleChassis& chassis = Chassis();
  const float speed = chassis.ForwardSpeed();
  const float kmh = std::fabs(speed) * 3.6f;
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);

  // A pedal against the motion brakes; at a standstill it drives that way.
  float throttle = 0, brake = 0;
  // At most one of throttle and brake ends up non-zero. Brake is a positive share while throttle
  // keeps its sign: accel -0.5 at 10 m/s gives brake 0.5, but at 1 m/s or slower it gives throttle
  // -0.5.
  if (input_.accel > 0) {
    if (speed < -kStandstill) brake = input_.accel;
    else throttle = input_.accel;
  } else if (input_.accel < 0) {
    if (speed > kStandstill) brake = -input_.accel;
    else throttle = input_.accel;
  }
  const bool reverse = throttle < 0;
  // Reverse is gear -1 and stays engaged until there is forward throttle, so coasting or braking
  // backwards keeps it. It must never index gearRatios, hence the sign tests below.
  if (reverse) gear_ = -1;
  else if (gear_ < 0 && throttle > 0) gear_ = 0;

  const float radius = DrivenRadius();
  // Engine speed is derived from road speed, not from wheel spin: 20 m/s on a 0.35 m wheel is
  // about 546 wheel rpm.
  const float wheelRpm = std::fabs(speed) / radius * kRadPerSecToRpm;
  if (gear_ >= 0) ShiftGears(wheelRpm);
  const float ratio = gear_ < 0 ? reverseRatio
                                : (gearRatios.empty() ? 1.0f
                                                      : gearRatios[static_cast<std::size_t>(gear_)]);
  // The idle floor is what gives the engine torque to pull away with, as the wheels alone would
  // yield 0 rpm at rest.
  rpm_ = std::clamp(wheelRpm * ratio * finalDrive, idleRpm, maxRpm);
  const bool limited = reverse ? kmh >= maxReverseKmh : kmh >= maxSpeedKmh;
  const bool revLimited = rpm_ >= maxRpm;
  float force = 0;
  if (throttle != 0 && !limited && !revLimited) {
    // Torque at the wheels divided by the radius is newtons at the road. Full throttle in first at
    // 800 rpm gives 180 * 3.4 * 3.6 * 0.85 / 0.35, about 5351 N; a negative throttle turns it
    // backwards.
    force = Torque(rpm_) * ratio * finalDrive * drivetrainEfficiency / radius * throttle;
  }

  int driven = 0;
  for (const auto& w : Wheels()) driven += w.front ? 0 : 1;
  const float mass = Body()->Mass();
  const bool parked = throttle == 0 && std::fabs(speed) < kParked;
  const float wheels = static_cast<float>(std::max(chassis.WheelCount(), 1));

  // At 60 km/h, half of the default fade speed, the limit is midway between 34 and 7 degrees, so
  // 20.5.
  const float fade = Mathf::Clamp01(kmh / std::max(steerFadeKmh, 1.0f));
  const float maxSteer = Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, fade);
  steerAngle_ = Mathf::MoveTowards(steerAngle_, input_.steering * maxSteer, steerSpeed * dt);

  for (int i = 0; i < chassis.WheelCount(); ++i) {
    const VehicleChassis::Wheel& setup = chassis.WheelSetup(i);
    btWheelInfo& w = chassis.WheelInfo(i);
    w.m_steering = setup.front ? steerAngle_ * Mathf::Deg2Rad : 0.0f;
    // Written afresh each step, so the handbrake's cut below ends as soon as it is released.
    w.m_frictionSlip = suspension.frictionSlip;
    // Bullet takes brakes as an impulse per step, and only on a wheel with no engine force.
    float brakeNewtons = brake * brakeForce / wheels;
    // With no pedal, a parked car is braked with its own weight (1200 kg: 2943 N on each of four
    // wheels), and a rolling one only with the rolling resistance (150 N each).
    if (throttle == 0 && brake == 0) brakeNewtons = parked ? mass * 9.81f / wheels : rollingResistance / wheels;
    if (!setup.front && input_.handbrake) {
      brakeNewtons += handbrakeForce / 2;
      w.m_frictionSlip = suspension.frictionSlip * handbrakeGrip;
    }
    const bool drives = !setup.front && driven > 0 && !input_.handbrake && brake == 0;
    w.m_engineForce = drives ? force / static_cast<float>(driven) : 0.0f;
    // The product with dt is the impulse: full braking is 2750 N per wheel, or 55 Ns in a 0.02 s
    // step.
    w.m_brake = w.m_engineForce != 0 ? 0.0f : brakeNewtons * dt;
  }
  ApplyAntiRoll();
}

void CarController::ApplyAntiRoll() {
  VehicleChassis& chassis = Chassis();
  btRigidBody* body = chassis.Body();
  if (body == nullptr || antiRoll <= 0) return;
  const btVector3 up = body->getCenterOfMassTransform().getBasis().getColumn(1);
  // One bar per axle: the first left and the first right wheel of the front and of the rear.
  for (bool front : {true, false}) {
    int left = -1, right = -1;
    for (int i = 0; i < chassis.WheelCount(); ++i) {
      const VehicleChassis::Wheel& w = chassis.WheelSetup(i);
      if (w.front != front) continue;
      if (w.left && left < 0) left = i;
      if (!w.left && right < 0) right = i;
    }
    if (left < 0 || right < 0) continue;
    // The more compressed side is pushed up and the other down: 0.05 m against 0.02 m gives 540 N
    // each way, which resists roll without adding lift while both wheels touch the ground.
    const float force = (chassis.Compression(left) - chassis.Compression(right)) * antiRoll;
    const btVector3 centre = body->getCenterOfMassPosition();
    if (chassis.Grounded(left)) {
      // Bullet expects the point of attack relative to the centre of mass, in world axes.
      body->applyForce(up * force, ToBt(chassis.ContactPoint(left)) - centre);
    }
    if (chassis.Grounded(right)) {
      body->applyForce(up * -force, ToBt(chassis.ContactPoint(right)) - centre);
    }
  }
}

// Trails are indexed by wheel and share one material; an empty slot gets a new trail, so wheels
// that never skid create none.
TrailRenderer* CarController::SkidMark(int wheel) {
  const auto index = static_cast<std::size_t>(wheel);
  if (skids_.trails.size() <= index) skids_.trails.resize(index + 1);
  if (TrailRenderer* existing = skids_.trails[index].get()) return existing;
  if (!skids_.material) {
    skids_.material = std::make_shared<Material>("Skid mark");
    skids_.material->SetColor(Color::white());
  }
  GameObject* go = gameObject()->scene()->CreateGameObject("Skid mark", transform());
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->SetSharedMaterial(skids_.material);
  trail->time = 8;
  trail->startWidth = 0.22f;
  trail->endWidth = 0.22f;
  trail->minVertexDistance = 0.25f;
  trail->startColor = {0.08f, 0.08f, 0.08f, 0.85f};
  trail->endColor = {0.08f, 0.08f, 0.08f, 0};
  trail->emitting = false;
  skids_.trails[index] = trail;
  return trail;
}

void CarController::StopSkidMarks(bool clear) {
  for (const auto& skid : skids_.trails) {
    TrailRenderer* t = skid.get();
    if (t == nullptr) continue;
    t->emitting = false;
    if (clear) t->Clear();
  }
}

void CarController::AfterPose() {
  VehicleChassis& chassis = Chassis();
  for (int i = 0; i < chassis.WheelCount(); ++i) {
    // Switching the shared flag off also ends marks in progress, because such wheels take the
    // branch that stops emitting.
    const bool marking = CarSettings::useSkidMarks && WheelSkidding(i);
    TrailRenderer* trail = marking ? SkidMark(i) : nullptr;
    if (trail == nullptr) {
      const auto index = static_cast<std::size_t>(i);
      if (index < skids_.trails.size()) {
        if (TrailRenderer* t = skids_.trails[index].get()) t->emitting = false;
      }
      continue;
    }
    // The trail is moved before it starts emitting, so a new mark begins at this contact and not
    // where the last one ended.
    trail->transform()->SetPosition(chassis.ContactPoint(i) + Vector3::up() * 0.03f);
    trail->emitting = true;
  }
}

bool CarController::WheelSkidding(int index) const {
  if (!WheelGrounded(index)) return false;
  const VehicleChassis& chassis = *ChassisIfAttached();
  const btWheelInfo& w = chassis.WheelInfo(index);
  // Bullet's m_skidInfo is 1 at full grip and falls as the tyre slides, so a lower threshold
  // leaves fewer marks.
  const bool sliding = w.m_skidInfo < skidThreshold;
  const bool locked = input_.handbrake && !chassis.WheelSetup(index).front &&
                      std::fabs(chassis.ForwardSpeed()) > 3;
  return sliding || locked;
}

}  // namespace iron

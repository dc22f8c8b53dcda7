/*
 * Moves a capsule character with a Rigidbody: turning, running, jumping, crouching, air control
 * and the animator's parameters. FixedUpdate only probes the ground; Move and StrafeMotion are
 * called from outside and act on the grounded_ and groundNormal_ the last probe left. A jump
 * clears grounded_ itself and shortens checkDistance_, which airborne movement restores once the
 * character falls. Body, capsule and animator are found through Resolve, and nothing moves without
 * the first two.
 */
#include "platform/packages/ThirdPersonCharacter.h"

#include <cmath>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

constexpr float kDamping = 0.1f;  // seconds the animator floats take to follow
// Rising faster than this the character has left the ground, whatever the cast still sees
// below it (the first steps of a jump or of an explosion's throw).
constexpr float kLiftOff = 1.0f;
// Reach of the ground probe while rising, so it does not find again the floor just left.
constexpr float kJumpCheckDistance = 0.01f;

// Powers of two, because warned_ keeps one bit for each kind of warning already logged.
enum Warning : unsigned { kNoBody = 1, kNoCapsule = 2, kNoAnimator = 4, kBadMove = 8 };

bool HasParameter(const AnimatorController& c, Name name) { return c.ParameterIndex(name) >= 0; }

}  // namespace

// The parts are looked up on first use, not here: a builder may add the animator after us.
void ThirdPersonCharacter::Awake() { checkDistance_ = groundCheckDistance; }

void ThirdPersonCharacter::WarnOnce(unsigned bit, const char* what) {
  if ((warned_ & bit) != 0) return;
  warned_ |= bit;
  Debug::LogWarning("ThirdPersonCharacter on \"" + gameObject()->name + "\" " + what);
}

bool ThirdPersonCharacter::Accept(Vector3 move, const char* use) {
  if (move.IsFinite()) return true;
  // Move and the strafe share this bit, so only the first of their messages is logged.
  WarnOnce(kBadMove, use);
  return false;
}

// Runs on every call but fills in only what is missing, so a part added later is still picked up.
// The animator is optional: the result depends on the body and the capsule alone.
bool ThirdPersonCharacter::Resolve() {
  if (!body_) {
    body_ = gameObject()->GetComponent<Rigidbody>();
    if (Rigidbody* rb = body_.get()) {
      // Added to the constraints already set. Contacts must not tip the character over, as its
      // heading is turned through the transform.
      rb->SetConstraints(rb->Constraints() | RigidbodyConstraints::FreezeRotation);
    }
  }
  if (!capsule_) {
    capsule_ = gameObject()->GetComponent<CapsuleCollider>();
    if (CapsuleCollider* c = capsule_.get()) {
      // The standing size, which crouching halves and standing up restores.
      capsuleHeight_ = c->Height();
      capsuleCenter_ = c->Center();
    }
  }
  if (!animator_) animator_ = gameObject()->GetComponent<Animator>();
  if (!body_) WarnOnce(kNoBody, "has no Rigidbody: it stands still");
  if (!capsule_) WarnOnce(kNoCapsule, "has no CapsuleCollider: it stands still");
  if (!animator_) WarnOnce(kNoAnimator, "has no Animator: it moves without animating");
  RefreshParameters();
  return body_ && capsule_;
}

void ThirdPersonCharacter::RefreshParameters() {
  Animator* animator = animator_.get();
  const AnimatorController* c = animator != nullptr ? animator->Controller().get() : nullptr;
  // Names are looked up again only when the controller changes, not on every frame.
  if (c == params_.controller) return;
  params_ = {};
  params_.controller = c;
  if (c == nullptr) return;
  params_.forward = HasParameter(*c, "Forward");
  params_.turn = HasParameter(*c, "Turn");
  params_.jump = HasParameter(*c, "Jump");
  params_.onGround = HasParameter(*c, "OnGround");
  params_.crouch = HasParameter(*c, "Crouch");
  params_.strafeForward = HasParameter(*c, "StrafeForward");
  params_.strafeTurn = HasParameter(*c, "StrafeTurn");
  params_.groundedState = c->StateIndex("Grounded") >= 0;
}

void ThirdPersonCharacter::SetDamped(bool present, Name parameter, float value) {
  if (!present) return;
  if (Animator* animator = animator_.get()) {
    animator->SetFloat(parameter, value, kDamping, Time::DeltaTime());
  }
}

Vector3 ThirdPersonCharacter::SprintScaled(Vector3 move, bool sprintHeld) const {
  if (!CanUseSprint) return move;
  // A full stick of 1 becomes 0.5 without sprint and 2 with it; Move then cuts the 2 back to a
  // length of 1.
  return move * (sprintHeld ? 2.0f : 0.5f);
}

void ThirdPersonCharacter::FixedUpdate() {
  if (!Resolve()) return;
  CheckGround();
}

bool ThirdPersonCharacter::CastFromInside(Vector3 origin, float radius, Vector3 direction,
                                          float distance, RaycastHit& hit) const {
  Scene* scene = gameObject()->scene();
  PhysicsWorld* world = scene != nullptr ? scene->FindSystem<PhysicsWorld>() : nullptr;
  if (world == nullptr) return false;
  const PhysicsWorld::Query query{groundMask, false, body_.get()};
  return PhysicsQueries(*world).SphereCast(origin, radius, direction, distance, query, &hit);
}

void ThirdPersonCharacter::CheckGround() {
  const Rigidbody* body = body_.get();
  const CapsuleCollider* capsule = capsule_.get();
  if (body == nullptr || capsule == nullptr) return;
  // A ball a little smaller than the capsule's foot, starting inside the capsule so the cast
  // never reports the character itself.
  const float radius = capsule->Radius() * 0.9f;
  const float footHeight = capsule->Center().y - capsule->Height() * 0.5f + capsule->Radius();
  const Vector3 origin = transform()->Position() + Vector3::up() * footHeight;
  // The smaller ball's underside starts a tenth of the radius above the capsule's foot, so that
  // gap is added to the reach. With height 2, radius 0.5 and centre height 1, a ball of 0.45
  // starts at 0.5 and travels 0.05 plus checkDistance_.
  const float reach = capsule->Radius() * 0.1f + checkDistance_;
  RaycastHit hit;
  const bool rising = body->Velocity().y > kLiftOff;
  const bool found = CastFromInside(origin, radius, Vector3::down(), reach, hit);
  grounded_ = found && !rising;
  groundNormal_ = grounded_ ? hit.normal : Vector3::up();
  if (Animator* animator = animator_.get()) animator->applyRootMotion = grounded_;
  ShowGroundedOnly();
}

void ThirdPersonCharacter::ShowGroundedOnly() {
  // The first call always goes through, so the objects match the state from the start; after that
  // only a change touches them.
  if (shownOnce_ && groundedShown_ == grounded_) return;
  shownOnce_ = true;
  groundedShown_ = grounded_;
  for (const Ref<GameObject>& ref : groundedOnly) {
    if (GameObject* go = ref.get()) go->SetActive(grounded_);
  }
}

void ThirdPersonCharacter::Move(Vector3 move, bool crouch, bool jump) {
  if (!Accept(move, "was asked to move by a value that is not a number; it keeps its last move")) {
    move = move_;
  }
  if (!Resolve()) return;
  // Only longer moves are cut to 1; shorter ones stay, so a half-pushed stick gives a slower run.
  if (move.Magnitude() > 1) move = Vector3::Normalize(move);
  move_ = move;
  const Vector3 local =
      Vector3::ProjectOnPlane(transform()->InverseTransformDirection(move), groundNormal_);
  // The angle to the wanted heading in radians, positive to the right. On flat ground a local move
  // of (1, 0, 0) gives a turn of pi/2 and no forward part, so the character first turns on the
  // spot.
  turnAmount_ = std::atan2(local.x, local.z);
  forwardAmount_ = local.z;
  // A move this small has no useful direction, and without this its noise could turn the
  // character.
  if (move.SqrMagnitude() < 1e-8f) turnAmount_ = forwardAmount_ = 0;
  ApplyTurn();
  Rigidbody& body = *body_;
  if (grounded_) {
    HandleGroundedMovement(crouch, jump);
    // Asked again because HandleGroundedMovement may just have jumped; the planar speed of the
    // take-off is then left as it was.
    if (grounded_) ApplyGroundVelocity(body, HeadingVelocity());
  } else {
    ApplyAirborneMovement(body);
  }
  // Must come before UpdateAnimator, which reads crouching_, so a character held low by a ceiling
  // still shows its crouch.
  ScaleCapsule(crouch);
  UpdateAnimator(body.Velocity());
}

void ThirdPersonCharacter::ApplyTurn() {
  const float speed =
      Mathf::Lerp(stationaryTurnSpeed, movingTurnSpeed, Mathf::Clamp01(forwardAmount_));
  const float degrees = turnAmount_ * Mathf::Rad2Deg;
  // Never turns past the wanted heading: at 360 degrees per second and a 0.02 s frame, a turn of
  // 90 degrees advances by 7.2 and one of 5 is finished at once.
  const float step = Mathf::Clamp(degrees, -speed * Time::DeltaTime(), speed * Time::DeltaTime());
  if (std::fabs(step) < 1e-6f) return;
  transform()->SetRotation(Quaternion::AngleAxis(step, Vector3::up()) * transform()->Rotation());
}

Vector3 ThirdPersonCharacter::HeadingVelocity() const {
  Vector3 heading = transform()->Forward();
  heading.y = 0;
  // A move to the rear counts as zero speed, so the character turns round before it runs instead
  // of running backwards.
  return Vector3::Normalize(heading) * (std::max(forwardAmount_, 0.0f) * moveSpeed);
}

void ThirdPersonCharacter::ApplyGroundVelocity(Rigidbody& body, Vector3 target) {
  const Vector3 velocity = body.Velocity();
  const Vector3 planar{velocity.x, 0, velocity.z};
  // Faster than the legs could go means something pushed the character: let it slide out.
  const bool pushed = planar.Magnitude() > moveSpeed * 1.2f;
  const float rate = pushed ? pushDeceleration : groundAcceleration;
  const Vector3 next = Vector3::MoveTowards(planar, target, rate * Time::DeltaTime());
  // The vertical speed is passed through, so easing the run does not slow a fall.
  body.SetVelocity({next.x, velocity.y, next.z});
}

void ThirdPersonCharacter::ApplyAirborneMovement(Rigidbody& body) {
  // Only the excess over normal gravity is added: a multiplier of 2 adds one more g, and 1 adds
  // nothing.
  const Vector3 extra = Physics::gravity() * (gravityMultiplier - 1);
  body.AddForce(extra, ForceMode::Acceleration);
  const Vector3 velocity = body.Velocity();
  const Vector3 planar{velocity.x, 0, velocity.z};
  const Vector3 wish = Vector3{move_.x, 0, move_.z} * moveSpeed;
  // Steering only adds toward the wish: it never brakes a throw.
  const Vector3 next = Vector3::MoveTowards(planar, wish, airControl * Time::DeltaTime());
  // Without a wish the planar speed is left alone, so a jump or a throw keeps its momentum.
  if (wish.SqrMagnitude() > 1e-6f) body.SetVelocity({next.x, velocity.y, next.z});
  checkDistance_ = velocity.y < 0 ? groundCheckDistance : kJumpCheckDistance;
}

bool ThirdPersonCharacter::AllowedToJump() const {
  if (!grounded_) return false;
  // A controller without a "Grounded" state cannot hold a jump back. With one, the jump waits
  // until layer 0 is in that state, even if the probe already found the floor.
  if (!params_.groundedState) return true;
  const Animator* animator = animator_.get();
  return animator != nullptr && animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded");
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump) {
  if (!Resolve()) return;
  if (!jump || crouch || !AllowedToJump()) return;
  Rigidbody& body = *body_;
  const Vector3 v = body.Velocity();
  // The vertical speed is replaced, not added to, so running up or down a slope does not change
  // the take-off speed.
  body.SetVelocity({v.x, JumpPower, v.z});
  // Cleared here and not left to the next probe, because Move tests it straight afterwards and a
  // second Move before that probe must not jump again.
  grounded_ = false;
  checkDistance_ = kJumpCheckDistance;
  if (Animator* animator = animator_.get()) animator->applyRootMotion = false;
  ShowGroundedOnly();
}

// A crouched character that leaves the ground tries to stand up even while crouch is held.
void ThirdPersonCharacter::ScaleCapsule(bool crouch) {
  CapsuleCollider* capsule = capsule_.get();
  if (capsule == nullptr) return;
  if (grounded_ && crouch) {
    if (crouching_) return;
    capsule->SetHeight(capsuleHeight_ * 0.5f);
    // When the capsule's foot is at the object's origin, halving both keeps it there: height 2 and
    // centre 1 become 1 and 0.5, with the foot at 0 each time.
    capsule->SetCenter(capsuleCenter_ * 0.5f);
    crouching_ = true;
    return;
  }
  if (!crouching_) return;
  // Stay low while something is overhead.
  const float radius = capsule->Radius() * 0.9f;
  const float foot = capsuleCenter_.y - capsuleHeight_ * 0.5f + capsule->Radius();
  const Vector3 origin = transform()->Position() + Vector3::up() * foot;
  // Takes the ball's top exactly to standing height. With height 2, radius 0.5 and the foot at 0,
  // the ball of 0.45 starts at 0.5 and travels 1.05 to 1.55, so its top ends at 2.
  const float reach = capsuleHeight_ - 2 * capsule->Radius() + capsule->Radius() * 0.1f;
  RaycastHit hit;
  if (CastFromInside(origin, radius, Vector3::up(), reach, hit)) return;
  capsule->SetHeight(capsuleHeight_);
  capsule->SetCenter(capsuleCenter_);
  crouching_ = false;
}

void ThirdPersonCharacter::UpdateAnimator(Vector3 velocity) {
  Animator* animator = animator_.get();
  if (animator == nullptr) return;
  RefreshParameters();
  SetDamped(params_.forward, "Forward", forwardAmount_);
  SetDamped(params_.turn, "Turn", turnAmount_);
  if (params_.crouch) animator->SetBool("Crouch", crouching_);
  if (params_.onGround) animator->SetBool("OnGround", grounded_);
  // Set without damping, and left at its last value once the character is grounded.
  if (params_.jump && !grounded_) animator->SetFloat("Jump", velocity.y);
}

void ThirdPersonCharacter::StrafeMotion(Vector3 move) { StrafeMotion(move.x, move.z); }

void ThirdPersonCharacter::StrafeMotion(float turn, float forward) {
  // Unlike Move, a bad value drops the whole call instead of repeating the last move.
  if (!Accept({turn, 0, forward}, "was asked to strafe by a value that is not a number")) return;
  // Looked up apart from Resolve, so the strafe parameters are set even without a body or capsule.
  if (!animator_) animator_ = gameObject()->GetComponent<Animator>();
  RefreshParameters();
  SetDamped(params_.strafeForward, "StrafeForward", forward);
  SetDamped(params_.strafeTurn, "StrafeTurn", turn);
  // The strafe steps carry the character (there is no root motion): along its own forward and
  // right, heading kept, at `strafeSpeed` of a run.
  if (!Resolve()) return;
  Vector3 forwardAxis = transform()->Forward(), rightAxis = transform()->Right();
  forwardAxis.y = rightAxis.y = 0;
  Vector3 wish = Vector3::Normalize(forwardAxis) * forward + Vector3::Normalize(rightAxis) * turn;
  if (wish.Magnitude() > 1) wish = Vector3::Normalize(wish);
  Rigidbody& body = *body_;
  if (grounded_) {
    // Ground strafing does not use move_; clearing it means a refused Move later falls back on
    // standing still, not on an old heading.
    move_ = {};
    ApplyGroundVelocity(body, wish * (moveSpeed * strafeSpeed));
  } else {
    // ApplyAirborneMovement takes its wish from move_ and multiplies by moveSpeed itself, so only
    // the strafe share goes in.
    move_ = wish * strafeSpeed;
    ApplyAirborneMovement(body);
  }
}

void ThirdPersonCharacter::ResetAnimator() {
  if (!animator_) animator_ = gameObject()->GetComponent<Animator>();
  RefreshParameters();
  // These are damped too, so one call only eases the values toward zero; repeat it over several
  // frames to bring them to rest.
  SetDamped(params_.forward, "Forward", 0);
  SetDamped(params_.turn, "Turn", 0);
}

}  // namespace iron

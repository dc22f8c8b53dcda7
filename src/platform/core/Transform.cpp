/*
 * Keeps an object's place in the tree and turns local position, rotation and scale into world
 * values on demand. Setters store local values and mark the subtree dirty; the next world read
 * goes through UpdateWorld, which brings the parents up to date first. World setters convert into
 * the parent's space and end in the local setters. The parent_ and children_ links mirror each
 * other, so AttachTo and DetachFromParent change both sides together.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"

namespace iron {

// Parent, children and cached world values are not copied, so the copy does not claim the source's
// place in the tree.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

std::uint64_t Transform::NextStamp() {
  static std::uint64_t last = 0;
  return ++last;
}

// subtreeMarked_ means that this transform and everything below it are already dirty and flagged
// as changed, so moving a parent many times between reads walks its children once.
void Transform::MarkDirty() {
  if (subtreeMarked_) return;
  changed_ = true;
  worldDirty_ = true;
  worldStamp_ = NextStamp();
  for (Transform* child : children_) child->MarkDirty();
  subtreeMarked_ = true;
}

void Transform::ClearChanged() {
  changed_ = false;
  // The ancestors lose their mark as well; otherwise MarkDirty on one of them would return early
  // and not flag this transform again.
  for (Transform* t = this; t != nullptr; t = t->parent_) t->subtreeMarked_ = false;
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  if (parent_ == nullptr) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    // These calls update the parent first, and so on up to the root. Scales multiply per axis, so
    // skew from a turned, unevenly scaled parent is not represented.
    worldPosition_ = parent_->TransformPoint(localPosition_);
    worldRotation_ = parent_->Rotation() * localRotation_;
    worldScale_ = Vector3::Scale(parent_->LossyScale(), localScale_);
  }
  worldDirty_ = false;
  subtreeMarked_ = false;
}

void Transform::NotifyLayoutOwner() {
  if (layoutOwner_.Handle().IsNull()) return;
  if (Component* owner = layoutOwner_.get()) owner->OnTransformMoved();
}

// A new parent can move the whole subtree in the world, so owners further down are told too.
void Transform::NotifyLayoutOwners() {
  NotifyLayoutOwner();
  for (Transform* child : children_) child->NotifyLayoutOwners();
}

void Transform::SetLocalPosition(Vector3 p) {
  // A NaN or infinite value is dropped and the old one stays, as in the other local setters.
  if (!p.IsFinite()) return;
  localPosition_ = p;
  MarkDirty();
  NotifyLayoutOwner();
}

void Transform::SetLocalRotation(Quaternion q) {
  if (!q.IsFinite()) return;
  localRotation_ = q.Normalized();
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  if (!p.IsFinite() || !q.IsFinite()) return;
  localPosition_ = p;
  localRotation_ = q.Normalized();
  MarkDirty();
  NotifyLayoutOwner();
}

void Transform::SetLocalScale(Vector3 s) {
  if (!s.IsFinite()) return;
  localScale_ = s;
  MarkDirty();
}

Vector3 Transform::Position() const {
  UpdateWorld();
  return worldPosition_;
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vector3 Transform::LossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ != nullptr ? Quaternion::Inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Translate(Vector3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
  const Quaternion r = Quaternion::Euler(eulerDeg);
  if (space == Space::Self) {
    // Multiplied on the right, r turns about the transform's own axes; on the left, as below,
    // about the world's.
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space space) {
  const Vector3 worldAxis = space == Space::Self ? TransformDirection(axis) : axis;
  SetRotation(Quaternion::AngleAxis(angleDeg, worldAxis) * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
  const Quaternion r = Quaternion::AngleAxis(angleDeg, axis);
  // The offset from the point is turned and added back: (2, 0, 0) turned 180 degrees about the y
  // axis through (1, 0, 0) lands on the origin.
  SetPositionAndRotation(point + r * (Position() - point), r * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  const Vector3 dir = worldPoint - Position();
  // A target nearer than 1e-6 gives no usable direction, so the rotation is kept.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// Scale, then rotation, then offset: with a world position of (1, 0, 0), a scale of 2 and no
// rotation, (3, 0, 0) becomes (7, 0, 0). InverseTransformPoint undoes the steps in reverse order.
Vector3 Transform::TransformPoint(Vector3 p) const {
  UpdateWorld();
  return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}

namespace {

// An axis scaled to about zero cannot be undone; 0 in place of a huge or infinite factor keeps the
// result finite.
float SafeInverse(float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; }

Vector3 InverseScale(Vector3 v, Vector3 s) {
  return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)};
}

}  // namespace

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  UpdateWorld();
  return InverseScale(Quaternion::Inverse(worldRotation_) * (p - worldPosition_), worldScale_);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
  return InverseScale(InverseTransformDirection(v), LossyScale());
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return Matrix4x4::TRS(worldPosition_, worldRotation_, worldScale_);
}

void Transform::AttachTo(Transform* parent) {
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A loop in the parent links would make Root and the other walks up the tree endless.
  if (parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
    Debug::LogError("Cannot make '" + name() + "' a child of itself or of its own descendant");
    return;
  }
  if (parent != nullptr && parent->gameObject()->IsTemplate() != gameObject()->IsTemplate()) {
    Debug::LogError("Cannot parent '" + name() + "' across a template and a live scene");
    return;
  }
  // The world values must be read before the move, while the old parent still defines them.
  const Vector3 position = Position();
  const Quaternion rotation = Rotation();
  const Vector3 scale = LossyScale();
  DetachFromParent();
  AttachTo(parent);
  if (worldPositionStays) {
    const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::one();
    // The fields are written directly, so the move marks and notifies once, at the end. Without
    // worldPositionStays the local values stay and the object moves with its new parent's frame.
    localScale_ = InverseScale(scale, parentScale);
    localPosition_ = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    localRotation_ =
        parent != nullptr ? (Quaternion::Inverse(parent->Rotation()) * rotation).Normalized()
                          : rotation;
  }
  MarkDirty();
  NotifyLayoutOwners();
  gameObject()->OnParentChanged();
}

Transform* Transform::Root() const {
  const Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Debug::LogError("Transform child out of bounds: " + std::to_string(index) + " on '" +
                    name() + "'");
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal: among three siblings an index of 5 becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->name() != first) continue;
    if (slash == std::string_view::npos) return child;
    // Sibling names may repeat, so a match that lacks the rest of the path does not end the
    // search: for a/b, the next child named a is tried.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

// Each SetParent takes the child out of children_, which is what ends the loop.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace iron

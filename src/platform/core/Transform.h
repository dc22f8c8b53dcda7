// Transform: position, rotation and scale of an object, and its place in the hierarchy.
// World values are cached and recomputed only after something above them moved.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  // Both at once: the children are told once (posing a joint that also shifts).
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

  Vector3 Forward() const { return Rotation() * Vector3::forward(); }
  Vector3 Right() const { return Rotation() * Vector3::right(); }
  Vector3 Up() const { return Rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
  void SetUp(Vector3 u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDeg, Space space = Space::Self);
  void Rotate(Vector3 axis, float angleDeg, Space space = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
    LookAt(target.Position(), worldUp);
  }

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 TransformVector(Vector3 v) const { return Rotation() * Vector3::Scale(v, LossyScale()); }
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
  Vector3 InverseTransformVector(Vector3 v) const;
  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

  Transform* Parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root() const;
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Last among its parent's children: drawn after (above) them and the first a pointer meets.
  void SetAsLastSibling() { SetSiblingIndex(parent_ != nullptr ? parent_->ChildCount() - 1 : 0); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  void DetachChildren();

  // Set whenever this transform or one above it moves; subsystems that mirror transforms
  // (physics) clear it once they have caught up.
  bool HasChanged() const { return changed_; }
  void ClearChanged();

  // Changes whenever this transform's world pose may have changed (it or one above it moved,
  // or it was reparented); never the same for two transforms, so a cache of something
  // derived from the pose can be kept by the stamp alone.
  std::uint64_t WorldStamp() const { return worldStamp_; }

  // The component that places this transform from layout rules of its own (a user-interface
  // rectangle): it hears of moves it did not make, so it can take them up.
  void WatchLayout(Component* owner) { layoutOwner_ = Ref<Component>(owner); }

 private:
  friend class Scene;
  friend class GameObject;

  void MarkDirty();
  void NotifyLayoutOwner();
  void NotifyLayoutOwners();
  void UpdateWorld() const;
  void AttachTo(Transform* parent);
  void DetachFromParent();

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();

  // The hierarchy is engine structure: both ends are kept in step by SetParent and destruction.
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Ref<Component> layoutOwner_;

  static std::uint64_t NextStamp();

  std::uint64_t worldStamp_ = NextStamp();
  bool changed_ = true;
  mutable bool worldDirty_ = true;
  // This transform and everything below it are already marked as moved (world to recompute,
  // changed set), so a further move above them need not walk them again: a robot posing its
  // joints one by one walks its body once. Cleared as soon as one of them computes its world
  // (which computes every transform above it too) or has its changed flag cleared.
  mutable bool subtreeMarked_ = false;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_ = Vector3::one();
};

}  // namespace iron

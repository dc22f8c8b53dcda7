// Component: the base of everything attached to a game object. It carries the creation
// call-ins the engine gives every component (engine components use them to join and leave
// their subsystems), and the lookups that read through its object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ComponentPool.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace iron {

class Component;
class GameObject;
class Transform;

// What the engine knows about a component class: made once per class by AddComponent.
struct ComponentType {
  std::string name;
  std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
  std::uint32_t index = 0;    // dense, in order of first use: the key of type lookups
  std::uint32_t callins = 0;  // which frame call-ins the class overrides (Callin bits)
  bool isScript = false;
};

// Defined in ComponentType.h.
template <class T>
const ComponentType& ComponentTypeOf();

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other) {}
  Component& operator=(const Component&) = delete;

  static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    ComponentPool::Free(memory, size);
  }

  Component* AsComponent() final { return this; }
  using Object::AsComponent;

  // The owning object; never null while the component lives.
  GameObject* gameObject() const { return state_.owner; }
  Transform* transform() const;
  const std::string& name() const;
  const ComponentType& type() const { return *state_.type; }
  // The index of type(), kept beside it so lookups by type read one word.
  std::uint32_t TypeIndex() const { return state_.typeIndex; }
  // True between OnEnable and OnDisable: enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const { return state_.live; }
  bool IsBeingDestroyed() const { return state_.destroying; }
  bool HasAwoken() const { return state_.awoken; }

  bool CompareTag(std::string_view tag) const;
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Creation call-ins, in this order over a component's life: Awake once when its object is
  // first active; OnEnable / OnDisable each time it goes live or stops; OnDestroy last.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Called on the component that lays its object's transform out (see Transform::WatchLayout)
  // when something else moves that transform or gives it a new parent.
  virtual void OnTransformMoved() {}

 protected:
  // Behaviours answer their own enabled flag; plain components are always enabled.
  virtual bool EnabledSelf() const { return true; }
  // Called when the enabled flag of a behaviour changes.
  void RefreshLiveState();

 private:
  friend class GameObject;
  friend class Scene;
  friend class Script;

  // Engine bookkeeping that a copy must not inherit.
  struct State {
    GameObject* owner = nullptr;
    const ComponentType* type = nullptr;
    std::uint32_t typeIndex = 0;
    bool awoken = false;
    bool live = false;
    bool destroying = false;
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }
  } state_;
};

}  // namespace iron

// Scene: owns the live objects of one level or screen, its template store, its subsystems and
// the per-call-in lists the frame walks. It also carries out creation, activation,
// destruction and copying of objects, so their call-ins happen in one well-defined order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }

  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  // An object tree kept out of play, to be copied with Instantiate.
  GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);

  std::vector<GameObject*> GetRootGameObjects() const;
  // Active objects only.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag);
  const std::vector<GameObject*>& FindGameObjectsWithTag(std::string_view tag);
  std::size_t ObjectCount() const { return liveObjects_; }
  // Objects and components made or destroyed in this scene so far: a frame that changes it
  // made or ended some, which allocates, so the frame-cost counts tell such frames from
  // steady ones.
  std::uint64_t ObjectTurnover() const { return turnover_; }
  // True while the scene destroys its objects on the way out, when subsystems skip the
  // call-ins that only matter to a scene that goes on.
  bool IsTearingDown() const { return tearingDown_; }

  // The scene's subsystem of type S, made on first use.
  template <class S>
  S& GetSystem() {
    if (S* found = FindSystem<S>()) return *found;
    auto system = std::make_unique<S>(*this);
    S& ref = *system;
    AddSystem(std::move(system), &kSystemKey<S>);
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    for (const auto& entry : systems_) {
      if (entry.key == &kSystemKey<S>) return static_cast<S*>(entry.system.get());
    }
    return nullptr;
  }
  template <class F>
  void ForEachSystem(F&& f) {
    for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].system);
  }

  // While deferred, objects made in this scene wait for their Awake and OnEnable until the
  // outermost deferral ends, so a builder can set their fields first.
  void BeginDeferredActivation() { ++deferred_; }
  void EndDeferredActivation();

  // Lifetime, reached through the free functions below.
  void QueueDestroy(Object& object, float delay);
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  GameObject* Instantiate(const GameObject& source, Transform* parent, const Vector3* position,
                          const Quaternion* rotation);

  // The frame's walks, in frame order.
  void RunStarts();
  void RunFixedUpdate();
  void RunFixedWaits(const WaitClock& clock);
  void RunUpdate();
  void RunScheduled(const WaitClock& clock);
  void RunLateUpdate();
  void FlushDestroys(double gameTime);

 private:
  friend class GameObject;
  friend class Component;
  friend class Script;

  enum ListSlot { kFixed = 0, kUpdate = 1, kLate = 2, kScheduled = 3, kStart = 4, kSlots = 5 };
  struct CallinList {
    std::vector<Script*> items;
    std::size_t holes = 0;
    int iterating = 0;
  };
  struct TagEntry {
    std::string tag;
    std::vector<GameObject*> members;  // by creation serial
    std::vector<GameObject*> active;
    std::uint64_t version = ~0ull;
  };
  struct SystemEntry {
    const void* key;
    std::unique_ptr<FrameSystem> system;
  };
  struct PendingDestroy {
    ObjectHandle handle;
    double due;
  };

  GameObject* NewObject(std::string name, Transform* parent, bool isTemplate);
  void AddSystem(std::unique_ptr<FrameSystem> system, const void* key);

  // Activation.
  void RefreshSubtree(GameObject& root);
  void RefreshComponent(Component& component);
  void GoLive(Component& component);
  void StopBeingLive(Component& component);
  void EnlistFrameCallins(Script& script);
  void Enlist(Script& script, ListSlot slot);
  void Delist(Script& script, ListSlot slot);
  void Compact(ListSlot slot);
  void NoteScheduled(Script& script);
  template <class F>
  void Walk(ListSlot slot, F&& visit);

  // Tags.
  void IndexTag(GameObject& object);
  void UnindexTag(GameObject& object);
  TagEntry* FindTag(std::string_view tag);
  void NoteActivityChange() { ++activityVersion_; }

  void Bury(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> TakeOwnership(GameObject& object);

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // live and template, in creation order
  std::size_t liveObjects_ = 0;
  std::size_t objectHoles_ = 0;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<PendingDestroy> pendingDestroys_;
  CallinList lists_[kSlots];
  std::vector<TagEntry> tags_;
  std::size_t lastTag_ = 0;  // the entry FindTag found last
  std::uint64_t activityVersion_ = 0;
  std::uint64_t turnover_ = 0;
  std::vector<SystemEntry> systems_;
  // Room for the walks over an object tree that activation and destruction make.
  std::vector<Ref<GameObject>> snapshots_;
  std::vector<GameObject*> walkStack_;
  int deferred_ = 0;
  // The objects whose components waited while deferred: the end of the deferral wakes these
  // alone, not the whole scene.
  std::vector<Ref<GameObject>> waiting_;
  bool tearingDown_ = false;
};

// Queues the object (and its children) or the component for destruction at the end of the
// frame, or once `delay` seconds of game time have passed. Destroying twice is harmless.
void Destroy(Object* object, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& ref, float delay = 0.0f) {
  Destroy(static_cast<Object*>(ref.get()), delay);
}
// At once: for engine code and tests, never from inside the object's own call-ins.
void DestroyImmediate(Object* object);

// Deep-copies an object tree with all its components. References inside the tree are
// redirected to the copies; references outside it are kept.
GameObject* Instantiate(const GameObject* source);
GameObject* Instantiate(const GameObject* source, Transform* parent);
GameObject* Instantiate(const GameObject* source, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Copies the component's object tree and returns the copy of that component.
Component* InstantiateComponent(const Component& source, Vector3 position, Quaternion rotation,
                                Transform* parent);
template <class T>
T* Instantiate(const T* sourceComponent, Vector3 position, Quaternion rotation,
               Transform* parent = nullptr) {
  if (sourceComponent == nullptr) return nullptr;
  // The copy is made by the source's own class, so it is a T.
  return static_cast<T*>(InstantiateComponent(*sourceComponent, position, rotation, parent));
}

}  // namespace iron

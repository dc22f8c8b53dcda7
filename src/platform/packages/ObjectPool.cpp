/*
 * Keeps a store as a scene system, holding named pools, the kinds (one per template) in each pool
 * and the idle copies of each kind. A copy carries a mark with its pool and kind indices, which is
 * how a return finds the right idle list without a name. Pools and kinds are only appended, never
 * erased, so those indices stay valid. Spawning takes an idle copy or makes one and raises its
 * hand-out number. A return goes to the idle list at once or waits in a queue, which the frame
 * step drains by comparing that number.
 */
#include "platform/packages/ObjectPool.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// Marks a pool's copy: which pool and template it belongs to, and which hand-out it is on,
// so a delayed return meant for an earlier hand-out leaves the current one alone.
class PoolMark final : public Component {
 public:
  PoolMark() = default;
  // A copy of a pooled object is not the pool's.
  PoolMark(const PoolMark& other) : Component(other) {}

  // Indices into the store's pools and that pool's kinds; -1 means the object is not a pool's
  // copy.
  int pool = -1;
  int kind = -1;
  std::uint32_t handOut = 0;
  // Set from Spawn until the return; it keeps one copy from being taken back twice.
  bool spawned = false;
};

class PoolStore final : public FrameSystem {
 public:
  explicit PoolStore(Scene& scene) : scene_(scene) {}

  int Order() const override { return 30; }
  void AnimationStep() override { ReturnDue(); }

  void Add(std::string_view name, const GameObject& templ, int preload) {
    const int pool = FindOrMakePool(name);
    const int kind = FindOrMakeKind(pool, templ);
    for (int i = 0; i < preload; ++i) {
      GameObject* copy = MakeCopy(pool, kind, Vector3::zero(), Quaternion::identity());
      // One failed copy ends the preload; the copies made so far stay in the pool.
      if (copy == nullptr) return;
      copy->SetActive(false);
      pools_[pool].kinds[kind].idle.emplace_back(copy);
    }
  }

  int FindPool(std::string_view name) const {
    for (std::size_t i = 0; i < pools_.size(); ++i) {
      if (pools_[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }

  GameObject* Spawn(int pool, const GameObject* templ, Vector3 position, Quaternion rotation,
                    Transform* parent) {
    // Without a template the first kind whose template still exists is used, which gives -1 when
    // none is left.
    const int kind = templ != nullptr ? FindOrMakeKind(pool, *templ) : FirstLiveKind(pool);
    if (kind < 0) {
      Debug::LogError("ObjectPool \"" + pools_[pool].name + "\" has no template to spawn");
      return nullptr;
    }
    GameObject* object = TakeIdle(pool, kind);
    if (object == nullptr) object = MakeCopy(pool, kind, position, rotation);
    if (object == nullptr) return nullptr;
    PoolMark* mark = object->GetComponent<PoolMark>();
    // Makes delayed returns queued for earlier hand-outs stale: one queued at number 3 is dropped
    // once the mark says 4.
    ++mark->handOut;
    mark->spawned = true;
    if (parent != nullptr) object->transform()->SetParent(parent);
    // Set after the parent, so the pose given is the final one whatever the parent's own transform
    // is.
    object->transform()->SetPositionAndRotation(position, rotation);
    StopBodies(*object);
    // Switched on only when placed and at rest, so scripts that wake here see the final state; the
    // message follows once the object is active.
    object->SetActive(true);
    object->SendMessage("OnSpawned");
    return object;
  }

  void Despawn(GameObject& object, float delay) {
    PoolMark* mark = object.GetComponent<PoolMark>();
    // The second test catches a copy made of a pooled object: its mark was copied too, but the
    // copy constructor leaves the pool at -1.
    if (mark == nullptr || mark->pool < 0) {
      Debug::LogWarning("ObjectPool: '" + object.name +
                        "' was not handed out by a pool; destroyed instead");
      Destroy(&object, delay);
      return;
    }
    // Already returned. Going on would list the object as idle twice, and two later spawns would
    // share it.
    if (!mark->spawned) return;
    if (delay > 0) {
      // The object stays active and counts as spawned until the entry falls due.
      due_.push_back({Ref<GameObject>(&object), mark->handOut, Time::TimeAsDouble() + delay});
      return;
    }
    ReturnNow(object, *mark);
  }

  int IdleCount(int pool) {
    int count = 0;
    for (Kind& kind : pools_[pool].kinds) {
      // Idle copies can be destroyed from outside the pool, so dead references are dropped before
      // counting.
      std::erase_if(kind.idle, [](const Ref<GameObject>& r) { return !r; });
      count += static_cast<int>(kind.idle.size());
    }
    return count;
  }

 private:
  struct Kind {
    Ref<GameObject> templ;
    std::vector<Ref<GameObject>> idle;
  };
  struct Pool {
    std::string name;
    std::vector<Kind> kinds;
  };
  struct DueReturn {
    Ref<GameObject> object;
    std::uint32_t handOut;
    double due;
  };

  int FindOrMakePool(std::string_view name) {
    const int found = FindPool(name);
    if (found >= 0) return found;
    pools_.push_back({std::string(name), {}});
    return static_cast<int>(pools_.size()) - 1;
  }

  // Templates match by identity. A kind whose template was destroyed keeps its slot, because
  // removing it would shift the indices held in the marks of later kinds.
  int FindOrMakeKind(int pool, const GameObject& templ) {
    std::vector<Kind>& kinds = pools_[pool].kinds;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i].templ.get() == &templ) return static_cast<int>(i);
    }
    kinds.push_back({Ref<GameObject>(const_cast<GameObject*>(&templ)), {}});
    return static_cast<int>(kinds.size()) - 1;
  }

  int FirstLiveKind(int pool) const {
    const std::vector<Kind>& kinds = pools_[pool].kinds;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i].templ) return static_cast<int>(i);
    }
    return -1;
  }

  // Hands out the copy returned last and discards references to destroyed ones on the way; null
  // means a new copy has to be made.
  GameObject* TakeIdle(int pool, int kind) {
    std::vector<Ref<GameObject>>& idle = pools_[pool].kinds[kind].idle;
    while (!idle.empty()) {
      GameObject* object = idle.back().get();
      idle.pop_back();
      if (object != nullptr) return object;
    }
    return nullptr;
  }

  GameObject* MakeCopy(int pool, int kind, Vector3 position, Quaternion rotation) {
    const GameObject* templ = pools_[pool].kinds[kind].templ.get();
    if (templ == nullptr) {
      Debug::LogError("ObjectPool \"" + pools_[pool].name + "\": its template is gone");
      return nullptr;
    }
    // Switched off while it is set up, so it wakes as the pool's.
    scene_.BeginDeferredActivation();
    GameObject* copy = Instantiate(templ, position, rotation);
    if (copy == nullptr) {
      // The deferral must be ended on this path too, or the scene would stay in it.
      scene_.EndDeferredActivation();
      return nullptr;
    }
    PoolMark* mark = copy->AddComponent<PoolMark>();
    mark->pool = pool;
    mark->kind = kind;
    // Comes before the deferral ends, so the copy is already off when pending activations are
    // handled. Spawn switches it on.
    copy->SetActive(false);
    scene_.EndDeferredActivation();
    return copy;
  }

  // A copy handed out again starts at rest, not with the speed it had when it went back.
  static void StopBodies(GameObject& object) {
    // Asks for bodies on inactive objects as well, which is needed because both callers run this
    // while the object is switched off.
    for (Rigidbody* body : object.GetComponentsInChildren<Rigidbody>(true)) {
      body->SetVelocity(Vector3::zero());
      body->SetAngularVelocity(Vector3::zero());
    }
  }

  void ReturnNow(GameObject& object, PoolMark& mark) {
    // Cleared before the message, so a handler that despawns the same object again finds nothing
    // to do. It also lets the check below notice a new hand-out made by the handler.
    mark.spawned = false;
    object.SendMessage("OnDespawned");
    if (!object.IsAlive() || mark.spawned) return;  // a handler took it or handed it out again
    object.SetActive(false);
    // Back at the top of the scene, so whatever it was hung under can go without it.
    if (object.transform()->Parent() != nullptr) object.transform()->SetParent(nullptr);
    StopBodies(object);
    pools_[mark.pool].kinds[mark.kind].idle.emplace_back(&object);
  }

  void ReturnDue() {
    if (due_.empty()) return;
    // The slack lets an entry due a hair after the present time count as due in this step.
    const double now = Time::TimeAsDouble() + Time::kDueSlack;
    // Index-based: a returned object's handler may ask for further returns.
    for (std::size_t i = 0; i < due_.size();) {
      if (due_[i].due > now) {
        ++i;
        continue;
      }
      // A copy, because the slot is overwritten next and a handler run by ReturnNow may grow due_
      // and move its storage.
      const DueReturn entry = due_[i];
      // Removal by swapping in the last entry, with i left as it is so that entry is tested next:
      // from A, B, C with A due, C takes slot 0 and is looked at before B.
      due_[i] = due_.back();
      due_.pop_back();
      GameObject* object = entry.object.get();
      if (object == nullptr) continue;
      PoolMark* mark = object->GetComponent<PoolMark>();
      // Skips an entry whose object was returned early, whether it is now idle or out again under
      // a newer number.
      if (mark != nullptr && mark->spawned && mark->handOut == entry.handOut) {
        ReturnNow(*object, *mark);
      }
    }
  }

  Scene& scene_;
  std::vector<Pool> pools_;
  std::vector<DueReturn> due_;
};

PoolStore& Store() { return SceneManager::GetActiveScene().GetSystem<PoolStore>(); }

// A return uses the store of the object's own scene, not the active one, since the indices in its
// mark mean something only in the store that made it.
PoolStore* StoreOf(const GameObject& object) {
  return object.scene() != nullptr ? &object.scene()->GetSystem<PoolStore>() : nullptr;
}

void LogUnknownPool(std::string_view name) {
  Debug::LogError("ObjectPool: no pool named \"" + std::string(name) + "\"");
}

}  // namespace

void ObjectPool::AddPool(std::string_view name, Ref<GameObject> templ, int preload) {
  if (!templ) {
    Debug::LogError("ObjectPool \"" + std::string(name) + "\": no template given");
    return;
  }
  if (preload < 0) {
    Debug::LogWarning("ObjectPool \"" + std::string(name) + "\": preload " +
                      std::to_string(preload) + " refused, none made");
    preload = 0;
  }
  Store().Add(name, *templ, preload);
}

bool ObjectPool::HasPool(std::string_view name) { return Store().FindPool(name) >= 0; }

GameObject* ObjectPool::Spawn(std::string_view name, Vector3 position, Quaternion rotation) {
  return Spawn(name, nullptr, position, rotation);
}

GameObject* ObjectPool::Spawn(std::string_view name, const GameObject* templ, Vector3 position,
                              Quaternion rotation, Transform* parent) {
  PoolStore& store = Store();
  const int pool = store.FindPool(name);
  if (pool < 0) {
    LogUnknownPool(name);
    return nullptr;
  }
  if (!position.IsFinite()) {
    Debug::LogError("ObjectPool \"" + std::string(name) + "\": spawn position is not a number");
    return nullptr;
  }
  return store.Spawn(pool, templ, position, rotation, parent);
}

void ObjectPool::Despawn(GameObject* object, float delay) {
  if (object == nullptr) {
    Debug::LogWarning("ObjectPool: Despawn of a missing object ignored");
    return;
  }
  // An infinite delay would never fall due and would sit in the queue for good.
  if (!std::isfinite(delay) || delay < 0) {
    Debug::LogWarning("ObjectPool: despawn delay " + Text(delay) + " for '" + object->name +
                      "' refused, taken back now");
    delay = 0;
  }
  if (PoolStore* store = StoreOf(*object)) store->Despawn(*object, delay);
}

bool ObjectPool::IsSpawned(const GameObject* object) {
  if (object == nullptr) return false;
  const PoolMark* mark = object->GetComponent<PoolMark>();
  return mark != nullptr && mark->pool >= 0 && mark->spawned;
}

int ObjectPool::IdleCount(std::string_view name) {
  PoolStore& store = Store();
  const int pool = store.FindPool(name);
  // An unknown name counts as 0 without a log line, unlike Spawn.
  return pool < 0 ? 0 : store.IdleCount(pool);
}

}  // namespace iron

/*
 * Runs the life of game objects in a scene: creation, waking, the per-frame walks over scripts,
 * destruction and copying. RefreshSubtree settles the active flags of a whole tree, then
 * RefreshComponent decides which components get Awake, OnEnable or OnDisable. Going live puts a
 * script in the call-in lists that the Run methods walk, and destruction takes it out again. Since
 * a call-in can change the scene under a running loop, the walks hold Refs or indices, list
 * entries are nulled rather than erased, and destroyed objects wait in a graveyard until
 * FlushDestroys empties it.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/core/CallinGuard.h"
#include "platform/core/Scratch.h"
#include "platform/core/Script.h"
#include "platform/core/Time.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// Shared by all scenes and only counted up, so a smaller serial means an earlier object. Tag lists
// and the wake order after a deferral both sort by it.
std::uint64_t nextSerial = 1;

// Packs a handle into one map key with the generation in the high half: index 5, generation 3
// gives 0x300000005. A reused slot has a new generation and so another key.
std::uint64_t Key(ObjectHandle h) {
  return (static_cast<std::uint64_t>(h.generation) << 32) | h.index;
}

// Handles of an object tree, this object first, so a walk survives call-ins that change it.
// `stack` is the caller's room for the walk, left empty.
void Snapshot(GameObject& root, std::vector<Ref<GameObject>>& out,
              std::vector<GameObject*>& stack) {
  out.clear();
  stack.assign(1, &root);
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    out.emplace_back(go);
    const auto& children = go->transform()->Children();
    // Pushed last to first, so the first child is popped first. Parents come out before their
    // descendants, which RefreshSubtree relies on when it reads the parent's flag.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
  }
}

// Lets FindGameObjectsWithTag return a reference even for a tag that has no entry.
const std::vector<GameObject*> kNoObjects;

}  // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  tearingDown_ = true;
  // The size is read again on each pass because OnDestroy handlers may create objects. Children
  // are skipped here, as destroying a root takes its whole tree.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* go = objects_[i].get();
    if (go != nullptr && go->transform()->Parent() == nullptr) DestroyImmediate(*go);
  }
  graveyard_.clear();
  componentGraveyard_.clear();
  // The systems outlast the objects: an OnDestroy handler that destroys a script component makes
  // DestroyImmediate notify them. They then go from the back, highest Order first.
  objects_.clear();
  while (!systems_.empty()) systems_.pop_back();
}

// Leaves the active flag unsettled, so nothing is active yet when this returns; CreateGameObject
// follows it with RefreshSubtree.
GameObject* Scene::NewObject(std::string name, Transform* parent, bool isTemplate) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name), isTemplate));
  GameObject* go = owned.get();
  go->serial_ = nextSerial++;
  objects_.push_back(std::move(owned));
  if (!isTemplate) ++liveObjects_;
  // The Transform must exist before AttachTo and before any tree walk, since both use transform()
  // without a null check.
  go->Attach(std::make_unique<Transform>(), ComponentTypeOf<Transform>());
  if (parent != nullptr) go->transform()->AttachTo(parent);
  NoteActivityChange();
  return go;
}

// Under a template parent the new object becomes a template too, and is not refreshed, so it does
// not wake.
GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  if (parent != nullptr && parent->gameObject()->IsTemplate()) {
    return CreateTemplate(std::move(name), parent);
  }
  GameObject* go = NewObject(std::move(name), parent, false);
  RefreshSubtree(*go);
  return go;
}

GameObject* Scene::CreateTemplate(std::string name, Transform* parent) {
  if (parent != nullptr && !parent->gameObject()->IsTemplate()) {
    Debug::LogError("A template cannot be a child of a live object: '" + name + "'");
    // The object is still made, but as a root template.
    parent = nullptr;
  }
  return NewObject(std::move(name), parent, true);
}

// Includes inactive objects, unlike Find. Null entries are slots whose object TakeOwnership has
// moved out.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_) {
    if (go && !go->IsTemplate() && !go->destroying_ && go->transform()->Parent() == nullptr) {
      out.push_back(go.get());
    }
  }
  return out;
}

// Searches every slot in order, so the cost grows with the scene. The first active match wins when
// names repeat.
GameObject* Scene::Find(std::string_view name) const {
  for (const auto& go : objects_) {
    if (go && go->ActiveInHierarchy() && go->name == name) return go.get();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) {
  const auto& found = FindGameObjectsWithTag(tag);
  return found.empty() ? nullptr : found.front();
}

// Returns the cached list itself, ordered by serial. A later call for the same tag may rewrite it
// once activity has changed, so copy it before running code that creates, destroys or toggles
// objects.
const std::vector<GameObject*>& Scene::FindGameObjectsWithTag(std::string_view tag) {
  TagEntry* entry = FindTag(tag);
  if (entry == nullptr) return kNoObjects;
  if (entry->version != activityVersion_) {
    entry->active.clear();
    for (GameObject* go : entry->members) {
      if (go->ActiveInHierarchy()) entry->active.push_back(go);
    }
    entry->version = activityVersion_;
  }
  return entry->active;
}

Scene::TagEntry* Scene::FindTag(std::string_view tag) {
  // The same few tags are asked for again and again: the last one found is tried first.
  if (lastTag_ < tags_.size() && tags_[lastTag_].tag == tag) return &tags_[lastTag_];
  for (std::size_t i = 0; i < tags_.size(); ++i) {
    if (tags_[i].tag != tag) continue;
    lastTag_ = i;
    return &tags_[i];
  }
  return nullptr;
}

void Scene::IndexTag(GameObject& object) {
  if (object.IsTemplate()) return;
  TagEntry* entry = FindTag(object.tag_);
  if (entry == nullptr) {
    // The version ~0ull differs from any other activityVersion_, so the first lookup fills the
    // active list.
    tags_.push_back({object.tag_, {}, {}, ~0ull});
    entry = &tags_.back();
  }
  auto& members = entry->members;
  // Keeps members in creation order however late an object is tagged: with serials 2, 5 and 9
  // present, 7 goes in before 9. FindWithTag therefore returns the earliest-made active object.
  auto at = std::lower_bound(members.begin(), members.end(), object.serial_,
                             [](const GameObject* go, std::uint64_t s) { return go->serial_ < s; });
  members.insert(at, &object);
  NoteActivityChange();
}

// Looks the object up under its current tag_, so it must run before tag_ is changed. A template
// was never indexed, and the identity check below then leaves the list alone.
void Scene::UnindexTag(GameObject& object) {
  TagEntry* entry = FindTag(object.tag_);
  if (entry == nullptr) return;
  auto& members = entry->members;
  auto at = std::lower_bound(members.begin(), members.end(), object.serial_,
                             [](const GameObject* go, std::uint64_t s) { return go->serial_ < s; });
  if (at != members.end() && *at == &object) members.erase(at);
  NoteActivityChange();
}

void Scene::AddSystem(std::unique_ptr<FrameSystem> system, const void* key) {
  const int order = system->Order();
  // Inserts before the first system with a greater Order, so equal orders keep the sequence they
  // were added in: a new 10 among 0, 10, 20 lands just before 20.
  auto at = std::find_if(systems_.begin(), systems_.end(),
                         [order](const SystemEntry& e) { return e.system->Order() > order; });
  systems_.insert(at, SystemEntry{key, std::move(system)});
}

// ---- activation ----

void Scene::EndDeferredActivation() {
  // Deferrals nest, and only the outermost end wakes anything: from 2 the count drops to 1 and
  // this returns. A call with no deferral open does nothing.
  if (deferred_ == 0 || --deferred_ > 0) return;
  std::vector<Ref<GameObject>> waiting;
  // The shared list is emptied before any call-in runs, so a deferral opened by an Awake handler
  // starts with a list of its own.
  waiting.swap(waiting_);
  std::vector<GameObject*> tops;
  tops.reserve(waiting.size());
  for (const Ref<GameObject>& ref : waiting) {
    if (GameObject* go = ref.get(); go != nullptr && !go->IsTemplate()) tops.push_back(go);
  }
  const auto bySerial = [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; };
  std::sort(tops.begin(), tops.end(), bySerial);
  // One object can be queued several times; sorting has put the duplicates side by side.
  tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
  // Each waiting tree once, from its highest waiting object, in the order they were made.
  const auto waitingAbove = [&](const GameObject& go) {
    // The whole parent chain is searched, because an object may have been moved under a parent
    // with a higher serial, so sort order alone does not show which is on top.
    for (const Transform* up = go.transform()->Parent(); up != nullptr; up = up->Parent()) {
      if (std::binary_search(tops.begin(), tops.end(), up->gameObject(), bySerial)) return true;
    }
    return false;
  };
  // Held as Refs, since waking one tree may destroy a later one.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* go : tops) {
    if (!waitingAbove(*go)) roots.emplace_back(go);
  }
  for (const Ref<GameObject>& root : roots) {
    if (GameObject* go = root.get()) RefreshSubtree(*go);
  }
}

void Scene::RefreshSubtree(GameObject& root) {
  Scratch<Ref<GameObject>> snapshot(snapshots_);
  const std::vector<Ref<GameObject>>& tree = snapshot.items;
  Snapshot(root, snapshot.items, walkStack_);
  // First pass: flags only, parents first, with no call-ins. When the second pass runs Awake or
  // OnEnable, those handlers already see the whole tree in its new state.
  for (const auto& ref : tree) {
    GameObject* go = ref.get();
    if (go == nullptr) continue;
    const Transform* parent = go->transform()->Parent();
    const bool active = !go->isTemplate_ && !go->destroying_ && go->activeSelf_ &&
                        (parent == nullptr || parent->gameObject()->activeInHierarchy_);
    if (active != go->activeInHierarchy_) {
      go->activeInHierarchy_ = active;
      NoteActivityChange();
    }
  }
  for (const auto& ref : tree) {
    GameObject* go = ref.get();
    if (go == nullptr) continue;
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      if (!go->activeInHierarchy_) {
        // Deactivating an object ends its scripts' timed sequences.
        if (go->components_[i]->type().isScript) {
          static_cast<Script*>(go->components_[i].get())->StopAllCoroutines();
        }
      }
      // The object may be gone or its component list shorter by now, so both are checked before
      // the component is touched.
      if (ref.get() == nullptr || i >= go->components_.size()) break;
      RefreshComponent(*go->components_[i]);
    }
  }
}

void Scene::RefreshComponent(Component& c) {
  if (c.state_.destroying) return;
  GameObject* go = c.state_.owner;
  if (deferred_ > 0) {
    // Skips only a repeat of the last entry, which covers several components of one object in a
    // row. Other duplicates are removed in EndDeferredActivation.
    if (waiting_.empty() || waiting_.back().get() != go) waiting_.emplace_back(go);
    return;
  }
  // Awake depends on the object alone, so a disabled component on an active object still gets it.
  // The flag is set first so that a nested refresh cannot call it again.
  if (go->activeInHierarchy_ && !c.state_.awoken) {
    c.state_.awoken = true;
    GuardCallin(c, "Awake", [&] { c.Awake(); });
    if (!c.IsAlive() || c.state_.destroying) return;
  }
  // Worked out after Awake, so a component that disables itself there gets no OnEnable.
  const bool wantLive = go->activeInHierarchy_ && c.EnabledSelf();
  if (wantLive && !c.state_.live) {
    GoLive(c);
  } else if (!wantLive && c.state_.live) {
    StopBeingLive(c);
  }
}

void Scene::GoLive(Component& c) {
  // Set before OnEnable, so a refresh from inside the handler does not enter here again.
  c.state_.live = true;
  if (c.type().isScript) {
    auto& script = static_cast<Script&>(c);
    // The frame's walks only hold scripts that have started, so they need not check.
    if (script.schedule_.started) {
      EnlistFrameCallins(script);
    } else {
      Enlist(script, kStart);
    }
  }
  GuardCallin(c, "OnEnable", [&] { c.OnEnable(); });
}

// Entries in the start and scheduled lists stay. RunStarts skips a script that is not live, and
// one enabled again before its Start keeps its old place.
void Scene::StopBeingLive(Component& c) {
  c.state_.live = false;
  if (c.type().isScript) {
    auto& script = static_cast<Script&>(c);
    Delist(script, kFixed);
    Delist(script, kUpdate);
    Delist(script, kLate);
  }
  GuardCallin(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::EnlistFrameCallins(Script& script) {
  const std::uint32_t callins = script.type().callins;
  if (callins & kCallinFixedUpdate) Enlist(script, kFixed);
  if (callins & kCallinUpdate) Enlist(script, kUpdate);
  if (callins & kCallinLateUpdate) Enlist(script, kLate);
}

void Scene::Enlist(Script& script, ListSlot slot) {
  int& index = script.schedule_.listIndex[slot];
  // An index of -1 means "not in this list", so enlisting twice is harmless.
  if (index >= 0) return;
  CallinList& list = lists_[slot];
  index = static_cast<int>(list.items.size());
  list.items.push_back(&script);
}

void Scene::Delist(Script& script, ListSlot slot) {
  int& index = script.schedule_.listIndex[slot];
  if (index < 0) return;
  CallinList& list = lists_[slot];
  // Nulled rather than erased, so the indices of other scripts and of a running Walk stay valid.
  list.items[static_cast<std::size_t>(index)] = nullptr;
  ++list.holes;
  index = -1;
}

void Scene::Compact(ListSlot slot) {
  CallinList& list = lists_[slot];
  // Moving entries during a walk would make it skip or repeat scripts, so nested walks leave this
  // to the outermost one. Order is kept: A, hole, C becomes A, C, with C's index going from 2 to
  // 1.
  if (list.iterating > 0 || list.holes == 0) return;
  std::size_t out = 0;
  for (Script* s : list.items) {
    if (s == nullptr) continue;
    s->schedule_.listIndex[slot] = static_cast<int>(out);
    list.items[out++] = s;
  }
  list.items.resize(out);
  list.holes = 0;
}

void Scene::NoteScheduled(Script& script) { Enlist(script, kScheduled); }

template <class F>
void Scene::Walk(ListSlot slot, F&& visit) {
  Compact(slot);
  CallinList& list = lists_[slot];
  ++list.iterating;
  // Indexed with a fresh size each time, so scripts enlisted during the walk are visited in the
  // same walk, even if the vector reallocates.
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (Script* s = list.items[i]) visit(*s);
  }
  --list.iterating;
  Compact(slot);
}

// ---- the frame's walks ----

void Scene::RunStarts() {
  Walk(kStart, [this](Script& s) {
    if (!s.state_.live || s.schedule_.started) return;
    s.schedule_.started = true;
    Delist(s, kStart);
    GuardCallin(s, "Start", [&] { s.Start(); });
    // Start may have destroyed or disabled the script. If it went off and on again inside Start,
    // GoLive has already enlisted it and Enlist ignores the repeat.
    if (s.IsAlive() && s.state_.live) EnlistFrameCallins(s);
  });
}

void Scene::RunFixedUpdate() {
  Walk(kFixed, [](Script& s) {
    GuardCallin(s, "FixedUpdate", [&] { s.FixedUpdate(); });
  });
}

void Scene::RunUpdate() {
  Walk(kUpdate, [](Script& s) {
    GuardCallin(s, "Update", [&] { s.Update(); });
  });
}

void Scene::RunLateUpdate() {
  Walk(kLate, [](Script& s) {
    GuardCallin(s, "LateUpdate", [&] { s.LateUpdate(); });
  });
}

// Only advances sequences; due calls and the removal of idle scripts are left to RunScheduled.
void Scene::RunFixedWaits(const WaitClock& clock) {
  Walk(kScheduled, [&](Script& s) { s.AdvanceCoroutines(clock); });
}

void Scene::RunScheduled(const WaitClock& clock) {
  Walk(kScheduled, [&](Script& s) {
    if (s.gameObject()->ActiveInHierarchy()) s.FireDueCalls(clock.gameTime);
    s.AdvanceCoroutines(clock);
    if (!s.HasScheduledWork()) Delist(s, kScheduled);
  });
}

// ---- destruction ----

void Scene::QueueDestroy(Object& object, float delay) {
  const double due = Time::TimeAsDouble() + std::max(0.0f, delay);
  // Without a positive delay, due is -1, which passes at the next flush. With a delay of 2 at time
  // 10 it is 12.
  pendingDestroys_.push_back({object.Handle(), delay > 0 ? due : -1.0});
}

void Scene::FlushDestroys(double gameTime) {
  // Destructions queued by OnDestroy handlers are carried out in the same flush.
  for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
    // Copied by value, because OnDestroy handlers can queue more and reallocate the vector.
    const PendingDestroy pending = pendingDestroys_[i];
    if (pending.due > gameTime + Time::kDueSlack) continue;
    // A null handle marks the entry as done for the erase below. If the same object was queued
    // twice, the second handle no longer resolves and is dropped.
    pendingDestroys_[i].handle = {};
    Object* object = ObjectRegistry::Get().Resolve(pending.handle);
    if (object == nullptr) continue;
    if (auto* go = object->AsGameObject()) {
      DestroyImmediate(*go);
    } else if (auto* c = object->AsComponent()) {
      DestroyImmediate(*c);
    }
  }
  std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return p.handle.IsNull(); });
  graveyard_.clear();
  componentGraveyard_.clear();
  // Slots are squeezed only when more than half are empty: of 100 slots, at the 51st hole.
  if (objectHoles_ > objects_.size() / 2) {
    std::erase_if(objects_, [](const auto& go) { return go == nullptr; });
    objectHoles_ = 0;
  }
}

void Scene::DestroyImmediate(GameObject& root) {
  if (root.destroying_) return;
  Scratch<Ref<GameObject>> snapshot(snapshots_);
  const std::vector<Ref<GameObject>>& tree = snapshot.items;
  Snapshot(root, snapshot.items, walkStack_);
  turnover_ += tree.size();
  // The whole tree is marked before any handler runs, so no OnDisable or OnDestroy sees it half
  // active, and a nested destroy of one of its objects returns at once.
  for (const auto& ref : tree) {
    GameObject* go = ref.get();
    go->destroying_ = true;
    if (go->activeInHierarchy_) NoteActivityChange();
    go->activeInHierarchy_ = false;
  }
  for (const auto& ref : tree) {
    GameObject* go = ref.get();
    for (std::size_t i = 0; go != nullptr && i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.type().isScript) {
        auto& script = static_cast<Script&>(c);
        script.StopAllCoroutines();
        script.CancelInvoke();
      }
      if (c.state_.live) StopBeingLive(c);
    }
  }
  for (const auto& ref : tree) {
    GameObject* go = ref.get();
    for (std::size_t i = 0; go != nullptr && i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      c.state_.destroying = true;
      go->NoteDestroying(i);
      // A component that never woke, as on an object that was never active, gets no OnDestroy.
      if (c.state_.awoken) GuardCallin(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
  }
  root.transform()->DetachFromParent();
  // Children go before parents. A Ref can be null here if a handler's nested destroy already took
  // that object.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* go = it->get();
    if (go == nullptr) continue;
    UnindexTag(*go);
    for (auto& c : go->components_) {
      if (c->type().isScript) {
        auto& script = static_cast<Script&>(*c);
        // Covers the start and scheduled lists too, which StopBeingLive leaves. The lists hold raw
        // pointers, so none may remain once the graveyard is cleared.
        for (int slot = 0; slot < kSlots; ++slot) Delist(script, static_cast<ListSlot>(slot));
      }
      c->Release();
    }
    go->Release();
    Bury(TakeOwnership(*go));
  }
}

void Scene::DestroyImmediate(Component& c) {
  if (c.state_.destroying) return;
  GameObject* go = c.state_.owner;
  // The scene's code uses transform() unchecked, so an object must keep its Transform as long as
  // it exists.
  if (&c == go->transform()) {
    Debug::LogError("Destroying the Transform of '" + go->name +
                    "' is not allowed; destroy the object instead");
    return;
  }
  ++turnover_;
  if (c.type().isScript) {
    auto& script = static_cast<Script&>(c);
    script.StopAllCoroutines();
    script.CancelInvoke();
  }
  if (c.state_.live) StopBeingLive(c);
  c.state_.destroying = true;
  go->NoteDestroying(c);
  if (c.state_.awoken) GuardCallin(c, "OnDestroy", [&] { c.OnDestroy(); });
  if (c.type().isScript) {
    auto& script = static_cast<Script&>(c);
    for (int slot = 0; slot < kSlots; ++slot) Delist(script, static_cast<ListSlot>(slot));
    std::erase_if(go->receivers_, [&](const auto& r) { return r.script == &script; });
  }
  c.Release();
  const bool script = c.type().isScript;
  if (std::unique_ptr<Component> gone = go->Detach(c)) componentGraveyard_.push_back(std::move(gone));
  if (script) ForEachSystem([go](FrameSystem& s) { s.ScriptsChanged(*go); });
}

std::unique_ptr<GameObject> Scene::TakeOwnership(GameObject& object) {
  for (auto& owned : objects_) {
    if (owned.get() != &object) continue;
    if (!object.IsTemplate()) --liveObjects_;
    ++objectHoles_;
    // Moving out leaves a null slot, so loops over objects_ by index keep their place until
    // FlushDestroys squeezes the list.
    return std::move(owned);
  }
  return nullptr;
}

void Scene::Bury(std::unique_ptr<GameObject> object) {
  if (!object) return;
  // Kept until the end of the frame, so a call-in still running on it stays valid.
  if (tearingDown_) return;
  graveyard_.push_back(std::move(object));
}

// ---- copying ----

GameObject* Scene::Instantiate(const GameObject& source, Transform* parent,
                               const Vector3* position, const Quaternion* rotation) {
  if (source.destroying_) {
    Debug::LogError("Cannot copy '" + source.name + "': it is being destroyed");
    return nullptr;
  }
  Scene& target = parent != nullptr ? *parent->gameObject()->scene() : *this;
  // Nothing in the copy wakes before its references point into it; the end of the deferral
  // then wakes the copy alone (shots and spawns are copied in the middle of play).
  target.BeginDeferredActivation();
  std::unordered_map<std::uint64_t, ObjectHandle> copies;
  detail::RefCopyLog log;
  // Cloning a component copies its Refs, and each copied Ref logs the address of its handle here.
  // The outer log is put back afterwards, so copies can nest.
  detail::RefCopyLog* outerLog = std::exchange(detail::activeRefCopyLog, &log);

  std::function<GameObject*(const GameObject&, Transform*)> copyTree =
      [&](const GameObject& src, Transform* under) {
        GameObject* go = target.NewObject(src.name, under, false);
        go->tag_ = src.tag_;
        go->layer_ = src.layer_;
        go->activeSelf_ = src.activeSelf_;
        target.IndexTag(*go);
        copies[Key(src.Handle())] = go->Handle();
        Transform* t = go->transform();
        const Transform* st = src.transform();
        t->localPosition_ = st->localPosition_;
        t->localRotation_ = st->localRotation_;
        t->localScale_ = st->localScale_;
        copies[Key(st->Handle())] = t->Handle();
        for (const auto& c : src.components_) {
          // NewObject has already made the copy's Transform, so its local values are carried over
          // above instead of cloning it.
          if (c.get() == st || c->state_.destroying) continue;
          std::unique_ptr<Component> copy = c->type().clone(*c);
          copies[Key(c->Handle())] = copy->Handle();
          go->Attach(std::move(copy), c->type());
        }
        for (Transform* child : st->Children()) copyTree(*child->gameObject(), t);
        return go;
      };
  GameObject* root = copyTree(source, nullptr);
  detail::activeRefCopyLog = outerLog;

  for (ObjectHandle* handle : log.handles) {
    // Only Refs into the source tree are redirected: one to a source child now points at the
    // copied child, while one to an object outside keeps its target.
    auto it = copies.find(Key(*handle));
    if (it != copies.end()) *handle = it->second;
  }
  Transform* t = root->transform();
  // Parenting comes before position and rotation, so these are applied with the final parent in
  // place.
  if (parent != nullptr) t->SetParent(parent, false);
  if (position != nullptr) t->SetPosition(*position);
  if (rotation != nullptr) t->SetRotation(*rotation);
  t->MarkDirty();
  // Wakes the copy only if no outer deferral is open; otherwise it waits for that one to end.
  target.EndDeferredActivation();
  return root;
}

// ---- free functions ----

void Destroy(Object* object, float delay) {
  if (object == nullptr || !object->IsAlive()) return;
  if (auto* go = object->AsGameObject()) {
    go->scene()->QueueDestroy(*go, delay);
  } else if (auto* c = object->AsComponent()) {
    c->gameObject()->scene()->QueueDestroy(*c, delay);
  }
}

void DestroyImmediate(Object* object) {
  if (object == nullptr || !object->IsAlive()) return;
  if (auto* go = object->AsGameObject()) {
    go->scene()->DestroyImmediate(*go);
  } else if (auto* c = object->AsComponent()) {
    c->gameObject()->scene()->DestroyImmediate(*c);
  }
}

GameObject* Instantiate(const GameObject* source) {
  if (source == nullptr) return nullptr;
  return source->scene()->Instantiate(*source, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* source, Transform* parent) {
  if (source == nullptr) return nullptr;
  return source->scene()->Instantiate(*source, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* source, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  if (source == nullptr) return nullptr;
  return source->scene()->Instantiate(*source, parent, &position, &rotation);
}

Component* InstantiateComponent(const Component& source, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  // Components being destroyed are not copied, so the copy's index leaves them out too.
  std::size_t index = 0;
  // Finds the matching component by position: in Transform, A (being destroyed), B, the source B
  // has index 1, because A is missing from the copy.
  for (const auto& c : source.gameObject()->Components()) {
    if (c.get() == &source) break;
    if (!c->IsBeingDestroyed()) ++index;
  }
  GameObject* copy = Instantiate(source.gameObject(), position, rotation, parent);
  if (copy == nullptr || index >= copy->Components().size()) return nullptr;
  return copy->Components()[index].get();
}

}  // namespace iron

/*
 * Keeps the registered scene builders and carries out the switch from one scene to the next. A
 * request only records what to load; EndOfFrame later builds it in one go, or runs one build step
 * per call for a background load, and Activate then swaps it in. A scene is built with activation
 * deferred, so its objects wake only once the old scene is gone. pending_ and async_ point into
 * definitions_, so no scene may be registered while a load is outstanding.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <climits>

#include "platform/core/Engine.h"
#include "platform/services/Debug.h"

namespace iron {

SceneManager::SceneManager() : active_(std::make_unique<Scene>("", -1)) {}

SceneManager::~SceneManager() {
  async_.reset();
  active_.reset();
}

void SceneManager::Register(std::string name, int buildIndex, BuildStep build) {
  Register(std::move(name), buildIndex, std::vector<BuildStep>{std::move(build)});
}

// The name is the key: registering it again replaces the earlier definition.
void SceneManager::Register(std::string name, int buildIndex, std::vector<BuildStep> steps) {
  auto same = [&](const Definition& d) { return d.name == name; };
  std::erase_if(definitions_, same);
  definitions_.push_back({std::move(name), buildIndex, std::move(steps)});
}

bool SceneManager::HasScene(std::string_view name) const { return Lookup(name) != nullptr; }

std::vector<std::string> SceneManager::SceneNames() const {
  std::vector<const Definition*> sorted;
  for (const auto& d : definitions_) sorted.push_back(&d);
  // A negative index counts as INT_MAX, so indices 1, -1 and 0 come out as 0, 1, -1; equal ones go
  // by name.
  std::sort(sorted.begin(), sorted.end(), [](const Definition* a, const Definition* b) {
    const int ia = a->buildIndex < 0 ? INT_MAX : a->buildIndex;
    const int ib = b->buildIndex < 0 ? INT_MAX : b->buildIndex;
    return ia != ib ? ia < ib : a->name < b->name;
  });
  std::vector<std::string> names;
  for (const Definition* d : sorted) names.push_back(d->name);
  return names;
}

const SceneManager::Definition* SceneManager::Lookup(std::string_view name) const {
  for (const auto& d : definitions_) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

// A negative index means none and may be shared by several scenes, so it matches nothing. If two
// scenes have the same index, the one registered first is found.
const SceneManager::Definition* SceneManager::Lookup(int buildIndex) const {
  if (buildIndex < 0) return nullptr;
  for (const auto& d : definitions_) {
    if (d.buildIndex == buildIndex) return &d;
  }
  return nullptr;
}

// The last successful request before the end of the frame wins; one that fails leaves an earlier
// request standing.
bool SceneManager::RequestLoad(std::string_view name) {
  const Definition* definition = Lookup(name);
  if (definition == nullptr) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
    return false;
  }
  pending_ = definition;
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoadAsync(std::string_view name) {
  auto operation = std::make_shared<AsyncOperation>();
  const Definition* definition = Lookup(name);
  if (definition == nullptr) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
    return operation;
  }
  auto scene = std::make_unique<Scene>(definition->name, definition->buildIndex);
  scene->BeginDeferredActivation();
  async_ = AsyncLoad{definition, operation, std::move(scene), 0};
  return operation;
}

std::unique_ptr<Scene> SceneManager::Build(const Definition& definition) {
  auto scene = std::make_unique<Scene>(definition.name, definition.buildIndex);
  scene->BeginDeferredActivation();
  for (const auto& step : definition.steps) step(*scene);
  return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  // The old scene's objects get their OnDestroy before the new scene's get their Awake.
  active_.reset();
  active_ = std::move(scene);
  active_->EndDeferredActivation();
}

bool SceneManager::LoadNow(std::string_view name) {
  const Definition* definition = Lookup(name);
  if (definition == nullptr) return false;
  pending_ = nullptr;
  Activate(Build(*definition));
  return true;
}

void SceneManager::UnloadActive() { Activate(std::make_unique<Scene>("", -1)); }

void SceneManager::EndOfFrame() {
  if (pending_ != nullptr) {
    // pending_ is cleared before the switch, so a load requested while the new scene wakes is kept
    // for the next call.
    const Definition* definition = std::exchange(pending_, nullptr);
    // A direct load beats a background one: that scene is dropped, and its operation is marked
    // done although it did not become active.
    if (async_) {
      async_->operation->progress = 1.0f;
      async_->operation->isDone = true;
      async_.reset();
    }
    Activate(Build(*definition));
    return;
  }
  if (!async_) return;
  AsyncLoad& load = *async_;
  const std::size_t steps = load.definition->steps.size();
  if (load.nextStep < steps) {
    // One step per call: with three steps, progress goes 0.3, 0.6, 0.9. The return after the last
    // one puts activation off to the next call at the earliest.
    load.definition->steps[load.nextStep++](*load.scene);
    load.operation->progress = 0.9f * static_cast<float>(load.nextStep) / static_cast<float>(steps);
    return;
  }
  if (!load.operation->allowSceneActivation) return;
  // load refers into async_, so what is still needed is taken out before the reset. The reset
  // comes before Activate so that a background load started by the waking objects is not wiped
  // out.
  std::shared_ptr<AsyncOperation> operation = load.operation;
  std::unique_ptr<Scene> scene = std::move(load.scene);
  async_.reset();
  Activate(std::move(scene));
  operation->progress = 1.0f;
  operation->isDone = true;
}

// ---- the static face ----

void SceneManager::LoadScene(std::string_view name) { Engine::Current().Scenes().RequestLoad(name); }

void SceneManager::LoadScene(int buildIndex) {
  SceneManager& manager = Engine::Current().Scenes();
  const Definition* definition = manager.Lookup(buildIndex);
  if (definition == nullptr) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded: it is not registered");
    return;
  }
  // The definition is already in hand, so no second lookup by name is needed.
  manager.pending_ = definition;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return Engine::Current().Scenes().RequestLoadAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  SceneManager& manager = Engine::Current().Scenes();
  const Definition* definition = manager.Lookup(buildIndex);
  if (definition == nullptr) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded: it is not registered");
    return std::make_shared<AsyncOperation>();
  }
  return manager.RequestLoadAsync(definition->name);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().Scenes().ActiveScene(); }

}  // namespace iron

// SceneManager: scene builders registered by name and build index, and the switch from one
// scene to the next at the end of a frame, at once or built over several frames.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

namespace iron {

// The progress of a scene being loaded in the background: rises to 0.9 while it is built,
// and reaches 1 when it becomes the active scene.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  using BuildStep = std::function<void(Scene&)>;

  SceneManager();
  ~SceneManager();

  // A builder in one step, or in several that a background load spreads over frames.
  void Register(std::string name, int buildIndex, BuildStep build);
  void Register(std::string name, int buildIndex, std::vector<BuildStep> steps);
  bool HasScene(std::string_view name) const;
  // Registered names, by build index (scenes without one last, by name).
  std::vector<std::string> SceneNames() const;

  // For game code: the engine's scene manager.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene& GetActiveScene();

  // For the engine and the runner.
  Scene& ActiveScene() { return *active_; }
  bool RequestLoad(std::string_view name);
  std::shared_ptr<AsyncOperation> RequestLoadAsync(std::string_view name);
  // Builds and activates a scene now (the runner's first scene, tests).
  bool LoadNow(std::string_view name);
  // Carries out a pending change; the frame calls this last.
  void EndOfFrame();
  // Replaces the active scene with an empty one (engine shutdown, tests).
  void UnloadActive();

 private:
  struct Definition {
    std::string name;
    int buildIndex;
    std::vector<BuildStep> steps;
  };
  struct AsyncLoad {
    const Definition* definition;
    std::shared_ptr<AsyncOperation> operation;
    std::unique_ptr<Scene> scene;
    std::size_t nextStep = 0;
  };

  const Definition* Lookup(std::string_view name) const;
  const Definition* Lookup(int buildIndex) const;
  std::unique_ptr<Scene> Build(const Definition& definition);
  void Activate(std::unique_ptr<Scene> scene);

  std::vector<Definition> definitions_;
  std::unique_ptr<Scene> active_;
  const Definition* pending_ = nullptr;
  std::optional<AsyncLoad> async_;
};

}  // namespace iron

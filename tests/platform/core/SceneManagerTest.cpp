// Scene changes at the end of the frame, background loads with progress, and what survives.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Scene.h"
#include "support/EngineFixture.h"
#include "platform/core/Script.h"

namespace iron {
namespace {

// Asks for a scene change from inside a frame. A non-empty target is the request, and clearing it
// afterwards makes one assignment cause one load.
struct Loader : Script {
  std::string target;
  bool async = false;
  std::shared_ptr<AsyncOperation> operation;
  void Update() override {
    if (target.empty()) return;
    if (async) {
      operation = SceneManager::LoadSceneAsync(target);
    } else {
      SceneManager::LoadScene(target);
    }
    target.clear();
  }
};

class SceneManagerTest : public testing::EngineTest {
 protected:
  // "First" is built by a single function and "Second" by four separate steps, which gives a
  // background load stages to report. LoadNow puts "First" in place without a frame being stepped.
  SceneManagerTest() {
    engine().Scenes().Register("First", 0, [](Scene& s) {
      s.CreateGameObject("first-object")->AddComponent<Loader>();
    });
    std::vector<SceneManager::BuildStep> steps;
    for (int i = 0; i < 4; ++i) {
      // The index is captured by value because the steps run long after the loop has ended.
      steps.push_back([i](Scene& s) { s.CreateGameObject("part" + std::to_string(i)); });
    }
    engine().Scenes().Register("Second", 1, std::move(steps));
    engine().Scenes().LoadNow("First");
  }
  // Valid only while "First" is loaded, since the result of Find is used without a check.
  Loader* loader() { return GameObject::Find("first-object")->GetComponent<Loader>(); }
};

TEST_F(SceneManagerTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
  Ref<Loader> ref(loader());
  ref->target = "Second";
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
  EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
  EXPECT_NE(GameObject::Find("part3"), nullptr);
}

TEST_F(SceneManagerTest, LoadSceneByBuildIndex) {
  SceneManager::LoadScene(1);
  // The call only files the request, so the old scene is still the active one until the frame
  // ends.
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "First");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
}

TEST_F(SceneManagerTest, LoadSceneAsyncProgressRisesAndReachesOne) {
  Loader* l = loader();
  l->target = "Second";
  l->async = true;
  Step();
  // A shared copy keeps the operation alive after the Loader that started it has gone with its
  // scene.
  std::shared_ptr<AsyncOperation> op = l->operation;
  ASSERT_TRUE(op);
  std::vector<float> progress{op->progress};
  // Bounded to ten frames, so a load that never finishes fails the checks below instead of hanging
  // the test.
  for (int i = 0; i < 10 && !op->isDone; ++i) {
    Step();
    progress.push_back(op->progress);
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GE(std::set<float>(progress.begin(), progress.end()).size(), 4u);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
}

TEST_F(SceneManagerTest, UnknownSceneIsLoggedAndNothingChanges) {
  SceneManager::LoadScene("Nowhere");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "First");
  EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded: it is not registered"));
}

TEST_F(SceneManagerTest, SceneNamesFollowBuildIndex) {
  // Registered with index -1, the scene is listed after those that have a place in the build
  // order.
  engine().Scenes().Register("Extra", -1, [](Scene&) {});
  EXPECT_EQ(engine().Scenes().SceneNames(), (std::vector<std::string>{"First", "Second", "Extra"}));
}

}  // namespace
}  // namespace iron

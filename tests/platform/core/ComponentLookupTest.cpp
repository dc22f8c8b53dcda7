// Component lookups by the component's type record: exact classes, base classes and
// interfaces a component implements beside its base, whatever order classes are first met in.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Scene.h"
#include "platform/core/Script.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

class ITalker {
 public:
  virtual ~ITalker() = default;
  virtual std::string Say() const = 0;
};

class Plain : public Script {};
// The interface sits after the Script part, so it lives at an offset inside the object.
class Talker : public Script, public ITalker {
 public:
  std::string words = "talker";
  std::string Say() const override { return words; }
};
class LoudTalker final : public Talker {};
class Quiet final : public Plain {};

class ComponentLookupTest : public testing::EngineTest {
 protected:
  GameObject* Make(const char* name) { return scene().CreateGameObject(name); }
};

TEST_F(ComponentLookupTest, FindsByExactBaseAndInterfaceType) {
  GameObject* go = Make("Actor");
  auto* plain = go->AddComponent<Plain>();
  auto* talker = go->AddComponent<Talker>();
  auto* loud = go->AddComponent<LoudTalker>();
  loud->words = "LOUD";

  EXPECT_EQ(go->GetComponent<Plain>(), plain);
  EXPECT_EQ(go->GetComponent<Talker>(), talker) << "the first Talker, not the derived one";
  EXPECT_EQ(go->GetComponent<LoudTalker>(), loud);
  EXPECT_EQ(go->GetComponent<Script>(), plain);
  EXPECT_EQ(go->GetComponent<Behaviour>(), plain);
  EXPECT_EQ(go->GetComponent<Component>(), go->transform());
  EXPECT_EQ(go->GetComponent<Quiet>(), nullptr);

  ITalker* first = go->GetComponent<ITalker>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, static_cast<ITalker*>(talker));
  EXPECT_EQ(first->Say(), "talker");
  const std::vector<ITalker*> all = go->GetComponents<ITalker>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->Say(), "LOUD");
}

// The answer for a class is learnt once and then reused: asking on objects where the class
// is absent, present, and present beside others must never mix two classes' answers up.
TEST_F(ComponentLookupTest, AnswersStayRightAcrossObjectsAndClasses) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  a->AddComponent<Quiet>();
  b->AddComponent<Talker>();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(a->GetComponent<ITalker>(), nullptr);
    EXPECT_NE(b->GetComponent<ITalker>(), nullptr);
    EXPECT_NE(a->GetComponent<Plain>(), nullptr) << "Quiet is a Plain";
    EXPECT_EQ(b->GetComponent<Plain>(), nullptr);
  }
  const Component* asComponent = b->GetComponent<Talker>();
  EXPECT_EQ(ComponentCast<ITalker>(asComponent)->Say(), "talker");
  EXPECT_EQ(ComponentCast<Talker>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(ComponentLookupTest, AComponentBeingDestroyedIsNotFound) {
  GameObject* go = Make("Actor");
  auto* first = go->AddComponent<Talker>();
  auto* second = go->AddComponent<Talker>();
  DestroyImmediate(first);
  EXPECT_EQ(go->GetComponent<Talker>(), second);
  EXPECT_EQ(go->GetComponents<ITalker>().size(), 1u);
}

TEST_F(ComponentLookupTest, ChildAndParentSearchesUseTheSameRecord) {
  GameObject* root = Make("Root");
  GameObject* mid = scene().CreateGameObject("Mid", root->transform());
  GameObject* leaf = scene().CreateGameObject("Leaf", mid->transform());
  auto* talker = mid->AddComponent<Talker>();
  leaf->AddComponent<LoudTalker>();
  EXPECT_EQ(root->GetComponentInChildren<ITalker>(), static_cast<ITalker*>(talker));
  EXPECT_EQ(root->GetComponentsInChildren<ITalker>().size(), 2u);
  EXPECT_EQ(leaf->GetComponentInParent<Talker>()->gameObject(), leaf);
  EXPECT_EQ(leaf->GetComponentInParent<Quiet>(), nullptr);
}

}  // namespace
}  // namespace iron

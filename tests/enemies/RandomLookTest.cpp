// A crowd of one model should not look cloned: each enemy draws a size with its aim point, a
// paint and a head on its first frame, from the engine's seeded generator.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>

#include "enemies/AIRandomTexture.h"
#include "enemies/EnemyAIRandomSize.h"
#include "enemies/EnemyAIRandomTexture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"

namespace iron::testing {
namespace {

class RandomLookTest : public EngineTest {};

// The draw happens on the first frame, so one step after building the crowd is enough to read each
// result. A drawn size is checked in three ways: it lies within the table, it gives the scale, and
// it picks the aim point with the same index.
TEST_F(RandomLookTest, EachEnemyTakesOneOfThreeSizesWithItsAimPoint) {
  constexpr int kEnemies = 60;
  std::vector<EnemyAIRandomSize*> sizes;
  for (int i = 0; i < kEnemies; ++i) {
    GameObject* enemy = scene().CreateGameObject("Enemy");
    // Built at twice the unit scale so that a size that keeps the built scale can be told from one
    // that resets it to 1.
    enemy->transform()->SetLocalScale(Vector3::one() * 2);
    GameObject* aim = scene().CreateGameObject("LookAt", enemy->transform());
    auto* size = enemy->AddComponent<EnemyAIRandomSize>();
    // Set before the step, since the drawn aim point is written to this transform's local
    // position.
    size->LookAt = aim->transform();
    sizes.push_back(size);
  }
  Step();
  std::array<int, EnemyAIRandomSize::kSizes> seen{};
  for (const EnemyAIRandomSize* size : sizes) {
    const int s = size->Size();
    ASSERT_GE(s, 0);
    ASSERT_LT(s, EnemyAIRandomSize::kSizes);
    ++seen[static_cast<std::size_t>(s)];
    const float scale = EnemyAIRandomSize::kDefaultScales[static_cast<std::size_t>(s)];
    // Size 0 keeps the scale the enemy was built at.
    ExpectNear(size->transform()->LocalScale(), Vector3::one() * (scale > 0 ? scale : 2));
    ExpectNear(size->LookAt->LocalPosition(), EnemyAIRandomSize::kDefaultAimPoints[static_cast<std::size_t>(s)]);
  }
  // Sixty draws over three sizes average 20 each; a floor of 8 leaves room for chance but catches
  // a size that is hardly ever drawn.
  for (int count : seen) EXPECT_GE(count, 8);
}

TEST_F(RandomLookTest, PaintsAndHeadsComeFromTheListsAndEmptyListsChangeNothing) {
  auto red = std::make_shared<Material>();
  auto blue = std::make_shared<Material>();
  auto plain = std::make_shared<Material>();
  // Sets of the distinct materials in use after the draw; an exact match with red and blue shows
  // that both occur and that no renderer kept plain.
  std::set<const Material*> bodies, skins;
  std::vector<std::pair<MeshRenderer*, std::vector<GameObject*>>> built;
  std::vector<SkinnedMeshRenderer*> skinned;
  for (int i = 0; i < 30; ++i) {
    GameObject* body = scene().CreateGameObject("Body");
    auto* renderer = body->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(plain);
    auto* paint = body->AddComponent<EnemyAIRandomTexture>();
    paint->mats = {red, blue};
    std::vector<GameObject*> heads;
    for (int h = 0; h < 3; ++h) {
      GameObject* head = scene().CreateGameObject("Head", body->transform());
      // Heads start hidden, so a count of one afterwards means the component switched on exactly
      // one of the three.
      head->SetActive(false);
      paint->EnemiesHead.emplace_back(head);
      heads.push_back(head);
    }
    built.emplace_back(renderer, heads);
    GameObject* shell = scene().CreateGameObject("Shell");
    auto* skin = shell->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMaterial(plain);
    shell->AddComponent<AIRandomTexture>()->mats = {red, blue};
    skinned.push_back(skin);
  }
  // Both components share this object with their lists left empty; neither may replace the
  // material or fail on an empty draw.
  GameObject* bare = scene().CreateGameObject("Bare");
  auto* bareRenderer = bare->AddComponent<MeshRenderer>();
  bareRenderer->SetSharedMaterial(plain);
  bare->AddComponent<EnemyAIRandomTexture>();
  bare->AddComponent<AIRandomTexture>();
  Step();
  for (const auto& [renderer, heads] : built) {
    bodies.insert(renderer->sharedMaterial().get());
    int shown = 0;
    for (const GameObject* h : heads) shown += h->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
  }
  for (SkinnedMeshRenderer* skin : skinned) skins.insert(skin->sharedMaterial().get());
  EXPECT_EQ(bodies, (std::set<const Material*>{red.get(), blue.get()}));
  EXPECT_EQ(skins, (std::set<const Material*>{red.get(), blue.get()}));
  EXPECT_EQ(bareRenderer->sharedMaterial(), plain);
}

}  // namespace
}  // namespace iron::testing

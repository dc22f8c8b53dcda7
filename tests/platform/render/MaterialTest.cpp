// Shared materials show a change on every renderer that uses them; a renderer's own copies,
// made once by materials(), keep changes to itself; bad reads give white and say so once.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Fixture around one blue material, body, which Painted puts in slot 0 of each renderer it builds.
// Because they hold the same object, a change to body shows through those that still share it, and
// a copy is recognised by its pointer differing from body.
class MaterialTest : public testing::EngineTest {
 protected:
  MaterialTest() {
    body = std::make_shared<Material>("Body");
    body->SetColor(Material::kMainColor, kBlue);
  }
  template <class R>
  R* Painted(const char* name) {
    GameObject* go = scene().CreateGameObject(name);
    go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
    auto* r = go->AddComponent<R>();
    r->SetSharedMaterials({body});
    return r;
  }
  std::shared_ptr<Material> body;
};

TEST_F(MaterialTest, OwnCopiesAreMadeOnceAndLeaveOtherRenderersAlone) {
  auto* a = Painted<MeshRenderer>("a");
  auto* b = Painted<SkinnedMeshRenderer>("b");
  // materials() replaces the slots with the renderer's own copies and returns them. From then on
  // sharedMaterials() returns those copies as well, and a second materials() call finds them and
  // copies nothing.
  const auto first = a->materials();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(first[0], body);
  EXPECT_EQ(first[0]->name, "Body (Instance)");
  EXPECT_EQ(a->materials()[0], first[0]) << "a second access must not copy again";
  EXPECT_EQ(a->sharedMaterials()[0], first[0]);

  first[0]->SetColor(Material::kMainColor, kRed);
  EXPECT_EQ(a->DrawColor(0), kRed);
  EXPECT_EQ(b->DrawColor(0), kBlue);
  EXPECT_EQ(body->GetColor(Material::kMainColor), kBlue);
}

TEST_F(MaterialTest, AChangeOfASharedMaterialShowsOnEveryRendererUsingIt) {
  auto* a = Painted<MeshRenderer>("a");
  auto* b = Painted<MeshRenderer>("b");
  auto* own = Painted<MeshRenderer>("own");
  // Called for its side effect: slot 0 becomes a copy while body is still blue, so the red set on
  // body next does not reach this renderer.
  own->material();
  a->sharedMaterial()->SetColor(Material::kMainColor, kRed);
  EXPECT_EQ(a->DrawColor(0), kRed);
  EXPECT_EQ(b->DrawColor(0), kRed);
  EXPECT_EQ(own->DrawColor(0), kBlue);
}

TEST_F(MaterialTest, CopiesShareSharedMaterialsButGetFreshCopiesOfOwnOnes) {
  auto* a = Painted<MeshRenderer>("a");
  auto trim = std::make_shared<Material>("Trim");
  a->SetSharedMaterials({body, trim});
  a->materials();  // both slots become a's own
  a->materials()[0]->SetColor(Material::kMainColor, kRed);
  // Puts body back in place of the red copy. The source now has one slot of each kind: slot 0
  // shared, slot 1 its own copy of trim.
  a->SetSharedMaterial(body);  // slot 0 shared again
  GameObject* copy = Instantiate(a->gameObject());
  auto* c = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(c->sharedMaterials()[0], body);
  // Instantiate keeps the pointer for a shared slot but duplicates an own one, so the two objects
  // cannot recolour each other. The duplicate's name stays "Trim (Instance)" and gains no second
  // suffix.
  EXPECT_NE(c->sharedMaterials()[1], a->sharedMaterials()[1]);
  EXPECT_EQ(c->sharedMaterials()[1]->name, "Trim (Instance)");
  c->sharedMaterials()[1]->SetColor(Material::kMainColor, kRed);
  // trim was given no colour, so white here means the red set on the duplicate did not reach the
  // source.
  EXPECT_EQ(a->DrawColor(1), Color::white()) << "the copy's own material is not the source's";
}

TEST_F(MaterialTest, AMissingColourReadsWhiteAndIsLoggedOnce) {
  Material m("Glass");
  EXPECT_EQ(m.GetColor("_MainColor"), Color::white());
  // The read is repeated so that the count below can show one log line for two failed reads. Code
  // drawing each frame would otherwise flood the log.
  EXPECT_EQ(m.GetColor("_MainColor"), Color::white());
  EXPECT_EQ(log.Count("Material 'Glass' has no colour property '_MainColor'"), 1u);
  EXPECT_FALSE(m.HasProperty("_MainColor"));
  m.SetColor(Color::green());
  EXPECT_EQ(m.MainColor(), Color::green()) << "_Color stands in for a missing _MainColor";
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
  EXPECT_TRUE(log.Contains("no number property '_Glossiness'"));
}

TEST_F(MaterialTest, NonFiniteValuesAreRefused) {
  Material m("Beam");
  m.SetColor(Material::kMainColor, kRed);
  // One component that is not a number is enough to refuse the whole colour; the finite ones are
  // not applied either, so the old red stays complete.
  m.SetColor(Material::kMainColor, {std::nanf(""), 0, 0, 1});
  EXPECT_EQ(m.GetColor(Material::kMainColor), kRed);
  m.SetMainTextureOffset({0.25f, 0});
  m.SetMainTextureOffset({INFINITY, 0});
  EXPECT_EQ(m.MainTextureOffset(), Vector2(0.25f, 0));
  // The scale was never set, so it reads as its default of one in both directions.
  EXPECT_EQ(m.MainTextureScale(), Vector2::one());
}

TEST_F(MaterialTest, ARendererWithoutMaterialsDrawsWhiteAndGetsADefaultOnRequest) {
  GameObject* go = scene().CreateGameObject("bare");
  auto* r = go->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->DrawMaterial(0), nullptr);
  // Index 3 is far past an empty list, yet the draw side answers with white and does not fail.
  // Neither of these reads creates a material; asking for material() below does, and logs it.
  EXPECT_EQ(r->DrawColor(3), Color::white());
  EXPECT_EQ(r->DrawnMesh(), nullptr);
  auto m = r->material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->MainColor(), Color::white());
  EXPECT_TRUE(log.Contains("Renderer on 'bare' has no material"));
  // The new material does not make the renderer visible: the object still has no mesh to draw, and
  // this test adds no camera.
  Step();
  EXPECT_FALSE(r->IsVisible());
}

TEST_F(MaterialTest, ABeamScrollsItsOwnTextureWithoutTouchingTheTemplateMaterial) {
  auto beamMaterial = std::make_shared<Material>("Beam");
  GameObject* go = scene().CreateGameObject("beam");
  auto* line = go->AddComponent<LineRenderer>();
  line->SetSharedMaterial(beamMaterial);
  // The first material() call makes the copy and the later ones return it, so scale and offset
  // build up on one object: 0 - 0.16 = -0.16. The template keeps its scale of one.
  line->material()->SetMainTextureScale({4, 1});
  line->material()->SetMainTextureOffset(line->material()->MainTextureOffset() - Vector2(0.16f, 0));
  EXPECT_EQ(line->material()->MainTextureScale(), Vector2(4, 1));
  EXPECT_FLOAT_EQ(line->material()->MainTextureOffset().x, -0.16f);
  EXPECT_EQ(beamMaterial->MainTextureScale(), Vector2::one());
}

TEST_F(MaterialTest, SubMeshesBeyondTheMaterialsUseTheLast) {
  auto* r = Painted<MeshRenderer>("two");
  auto trim = std::make_shared<Material>("Trim");
  trim->SetColor(Material::kMainColor, kRed);
  r->SetSharedMaterials({body, trim});
  EXPECT_EQ(r->DrawColor(0), kBlue);
  EXPECT_EQ(r->DrawColor(1), kRed);
  // With two materials the last index is 1, so sub-mesh 2 falls back to slot 1 and draws red.
  EXPECT_EQ(r->DrawColor(2), kRed);
}

}  // namespace
}  // namespace iron

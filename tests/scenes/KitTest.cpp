// The kit's models stand lit, coloured and of their stated size, in view of a camera, with
// their sounds; the palette's shared colours reach every model; the synthesised sounds are
// complete and the same on every run.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/kit/SoundKit.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

struct ModelCase {
  const char* label;
  // Each builder must have exactly this signature to fit in the table.
  GameObject* (*build)(Scene&, const ModelPlacement&);
  Vector3 size;  // of the whole model, roughly
  bool hums;
};

// Gives Building the two-parameter shape that ModelCase stores. A function pointer cannot carry
// default arguments, so they are filled in by this call.
GameObject* DefaultBuilding(Scene& scene, const ModelPlacement& placement) {
  return ModelKit::Building(scene, placement);
}

// Starts from the first renderer's box, so no empty box at the origin gets mixed in. The model
// must have at least one renderer, as front() on an empty list is undefined; the test asserts this
// before calling.
Bounds ModelBounds(GameObject* root) {
  const auto renderers = root->GetComponentsInChildren<Renderer>();
  Bounds all = renderers.front()->bounds();
  for (const Renderer* r : renderers) all.Encapsulate(r->bounds());
  return all;
}

class ModelKitTest : public testing::EngineTest, public ::testing::WithParamInterface<ModelCase> {
 protected:
  // The camera stands 25 units back on the z axis and the models are built at or near the origin.
  // The sun is the scene's only light before a model is built.
  ModelKitTest() {
    GameObject* cam = scene().CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 4, -25});
    cam->AddComponent<Camera>();
    ModelKit::Sun(scene());
  }
};

TEST_P(ModelKitTest, StandsLitColouredAndInView) {
  const ModelCase& c = GetParam();
  GameObject* model = c.build(scene(), {.position = {0, 0, 0}});
  ASSERT_NE(model, nullptr);
  const auto renderers = model->GetComponentsInChildren<MeshRenderer>();
  ASSERT_GT(renderers.size(), 3u);
  for (const MeshRenderer* r : renderers) {
    // ASSERT rather than EXPECT, since the lines after it use the material and would crash on
    // null.
    ASSERT_NE(r->DrawnMesh(), nullptr) << r->name();
    ASSERT_NE(r->DrawMaterial(0), nullptr) << r->name();
    EXPECT_TRUE(r->DrawMaterial(0)->HasProperty(Material::kMainColor)) << r->name();
  }
  const Vector3 size = ModelBounds(model).size();
  for (int axis = 0; axis < 3; ++axis) {
    // Each axis may be off by a fifth of its own size: the car's length of 4.0 passes from 3.2 to
    // 4.8, the robot's depth of 0.45 only from 0.36 to 0.54.
    EXPECT_NEAR(size[axis], c.size[axis], c.size[axis] * 0.2f) << c.label << " axis " << axis;
  }
  // Still just the sun, so the model brought no light of its own.
  EXPECT_EQ(RenderWorld::Of(scene())->Lights().size(), 1u);
  // Visibility is worked out while a frame runs, so it can only be asked about after a step.
  Step();
  for (const MeshRenderer* r : renderers) EXPECT_TRUE(r->IsVisible()) << r->name();
}

TEST_P(ModelKitTest, HasItsSoundsAndCopiesFromATemplate) {
  const ModelCase& c = GetParam();
  GameObject* tmpl = c.build(scene(), {.asTemplate = true});
  // The copy must come out active and visible even though its source was built as a template.
  GameObject* copy = Instantiate(tmpl, {5, 0, 0}, Quaternion());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->ActiveInHierarchy());
  Step();
  EXPECT_TRUE(copy->GetComponentInChildren<MeshRenderer>()->IsVisible());
  auto* source = copy->GetComponent<AudioSource>();
  // A silent model may have no AudioSource at all. One that should hum must have it, so a missing
  // source fails the test for the car and the ship.
  if (source == nullptr) {
    EXPECT_FALSE(c.hums);
    return;
  }
  EXPECT_EQ(source->isPlaying(), c.hums);
  // Counts the sounds playing everywhere, not just on the copy. A single voice for a humming model
  // means the template itself stays quiet.
  EXPECT_EQ(AudioMixer::Get().Headless()->Current().size(), c.hums ? 1u : 0u);
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelKitTest,
    ::testing::Values(ModelCase{"Robot", &ModelKit::Robot, {1.1f, 2.0f, 0.45f}, false},
                      ModelCase{"Car", &ModelKit::Car, {1.9f, 1.4f, 4.0f}, true},
                      ModelCase{"Building", &DefaultBuilding, {10, 15.3f, 10}, false},
                      ModelCase{"Ship", &ModelKit::Ship, {6.6f, 1.6f, 5.7f}, true}),
    [](const auto& info) { return std::string(info.param.label); });

class KitPaletteTest : public testing::EngineTest {
 protected:
  ~KitPaletteTest() override {
    // The palette lasts the whole run: put the body colour back for the tests after this one.
    KitPalette::Get(KitPalette::kRobotBody)
        ->SetColor(Material::kMainColor, KitPalette::DefaultColor(KitPalette::kRobotBody));
  }
};

TEST_F(KitPaletteTest, ABodyColourSetOnTheSharedMaterialShowsOnEveryRobot) {
  GameObject* a = ModelKit::Robot(scene());
  GameObject* b = ModelKit::Robot(scene(), {.position = {3, 0, 0}});
  auto* torsoA = a->transform()->Find("Hips/Torso")->gameObject()->GetComponent<MeshRenderer>();
  auto* torsoB = b->transform()->Find("Hips/Torso")->gameObject()->GetComponent<MeshRenderer>();
  // Writing to the shared material changes the palette's own object, which both robots draw with.
  torsoA->sharedMaterial()->SetColor(Material::kMainColor, Color::green());
  EXPECT_EQ(torsoB->DrawColor(0), Color::green());
  // material() gives this renderer a copy of its own, so red stays on the second robot while the
  // first robot and the palette keep green.
  torsoB->material()->SetColor(Material::kMainColor, Color::red());
  EXPECT_EQ(torsoA->DrawColor(0), Color::green());
  EXPECT_EQ(KitPalette::Get(KitPalette::kRobotBody)->GetColor(Material::kMainColor),
            Color::green());
}

TEST_F(KitPaletteTest, AnUnknownMaterialIsGreyAndLogged) {
  auto odd = KitPalette::Get("Unobtainium");
  EXPECT_EQ(odd->MainColor(), Color::gray());
  EXPECT_TRUE(log.Contains("The kit has no material 'Unobtainium'; using grey"));
  // Asking again returns the same grey material, so an unknown name does not make a new one each
  // time.
  EXPECT_EQ(KitPalette::Get("Unobtainium"), odd);
}

TEST(SoundKitTest, EveryClipIsThereAndAudible) {
  const SoundKit& kit = SoundKit::Get();
  for (const auto& clip :
       {kit.explosion, kit.shot, kit.laserHum, kit.pickupChime, kit.transformSweep, kit.footstep,
        kit.jump, kit.countdownBeep, kit.winStinger, kit.failStinger, kit.musicLoop, kit.click,
        kit.rolling, kit.engine}) {
    ASSERT_NE(clip, nullptr);
    float peak = 0;
    for (float s : clip->Data()) peak = std::max(peak, std::fabs(s));
    // The lower bound catches a silent clip, and the upper one a sample beyond full scale.
    EXPECT_GT(peak, 0.05f) << clip->name();
    EXPECT_LE(peak, 1.0f) << clip->name();
    EXPECT_GT(clip->length(), 0.03f) << clip->name();
    // Nine seconds leaves room for the longest clip with a fixed length here, the 8-second music
    // loop.
    EXPECT_LT(clip->length(), 9.0f) << clip->name();
  }
  EXPECT_FLOAT_EQ(kit.musicLoop->length(), 8);
  EXPECT_FLOAT_EQ(kit.laserHum->length(), 1);
  EXPECT_GT(kit.explosion->length(), kit.shot->length());
}

TEST(SoundKitTest, TheSameSeedMakesTheSameSounds) {
  // Make builds separate kits, so equal data must come from the seed and not from sharing one
  // object. The samples are compared exactly, with no tolerance.
  const SoundKit a = SoundKit::Make(3), b = SoundKit::Make(3), c = SoundKit::Make(4);
  EXPECT_EQ(a.explosion->Data(), b.explosion->Data());
  EXPECT_EQ(a.musicLoop->Data(), b.musicLoop->Data());
  EXPECT_NE(a.explosion->Data(), c.explosion->Data());
  EXPECT_EQ(a.countdownBeep->Data(), c.countdownBeep->Data()) << "a pure tone has no noise to seed";
}

}  // namespace
}  // namespace iron

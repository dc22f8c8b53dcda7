/*
 * Assembles an inactive pattern for a thrown fire ball and a second one for its burst. The
 * design's size, speed, damage and looks are copied in once, so changing the design later leaves a
 * built template as it was.
 */
#include "scenes/gameplay/FireBallKit.h"

#include "enemies/FireBall.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/packages/AutoDestroy.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "scenes/GameLayers.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/SoundKit.h"

namespace iron {

namespace {

void Sound(GameObject& at, std::shared_ptr<AudioClip> clip, float volume) {
  auto* source = at.AddComponent<AudioSource>();
  source->clip = std::move(clip);
  source->volume = volume;
  source->spatialBlend = 1;
  source->playOnAwake = true;
}

}  // namespace

// Adds only the body; the caller supplies the collider and marks it as a trigger.
void MakeKinematicTrigger(GameObject& at) {
  auto* body = at.AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
}

GameObject* BuildFireBallTemplate(Scene& scene, const FireBallDesign& design) {
  GameObject* ball = scene.CreateTemplate(design.name);
  ball->SetLayer(GameLayers::kProjectiles);
  GameObject* core = scene.CreateTemplate("Core", ball->transform());
  // Only the core is scaled, not the ball, so the trigger radius below stays in plain units: size
  // 0.7 gives a core radius of 0.35 and a trigger radius of 0.455.
  core->transform()->SetLocalScale({design.size, design.size, design.size});
  core->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Sphere));
  core->AddComponent<MeshRenderer>()->SetSharedMaterial(KitPalette::Get(KitPalette::kEngineGlow));
  EffectKit::Glow(*ball, design.trail);
  auto* trigger = ball->AddComponent<SphereCollider>();
  trigger->SetRadius(design.size * 0.65f);
  trigger->SetIsTrigger(true);
  MakeKinematicTrigger(*ball);

  auto* fire = ball->AddComponent<FireBall>();
  fire->_Mask = design.mask;
  fire->EnemyDamageAmount = design.damage;
  fire->MoveSpeed = design.speed;
  GameObject* burst = EffectKit::BurstTemplate(scene, design.name + " Burst", design.blast, 2);
  // The bang sits on the burst, not the ball, so it sounds when a burst wakes and outlasts the
  // ball.
  Sound(*burst, SoundKit::Get().explosion, 0.8f);
  fire->PlasmaParticle = burst;
  Sound(*ball, SoundKit::Get().whoosh, 0.7f);
  ball->AddComponent<AutoDestroy>()->delay = design.lifetime;
  return ball;
}

}  // namespace iron

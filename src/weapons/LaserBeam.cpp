/*
 * Runs a held-button laser as a per-frame cycle: the emitter turns to the screen centre's target,
 * a press builds the beam's three copies, and while the button stays down each frame redraws the
 * line and damages what it meets. The live line reference doubles as the on/off state: starting
 * sets it, stopping clears it, and Firing() reads it. Release, stick movement, disabling and a
 * copy without a line all go through StopBeam, so the copies and the hum end together. Changing
 * style only moves an index that the next start reads.
 */
#include "weapons/LaserBeam.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/packages/ShotQuery.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/services/Debug.h"
#include "weapons/CentreAim.h"
#include "weapons/VirtualInput.h"
#include "weapons/WeaponHits.h"

namespace iron {

void LaserBeam::Update() {
  Aim();
  if (CentreAim::StickIdle()) {
    if (VirtualInput::GetButtonDown(inputName)) StartBeam();
    // A press falls through to here, so a new beam is drawn in the frame it starts. Once the stick
    // has stopped it, holding the button does not bring it back; that takes a new press.
    if (VirtualInput::GetButton(inputName) && Firing()) {
      // A miss aims along the emitter, never at the world's origin.
      RaycastHit hit;
      const Vector3 from = transform()->Position();
      const Vector3 forward = transform()->Forward();
      const bool onSomething = ShotQuery::Sweep(from, forward, kReach, 0, hitMask,
                                                transform()->Root(), nullptr, hit);
      BeamStep(from, onSomething ? hit.point - from : forward);
    }
  } else {
    StopBeam();
  }
  // Checked whether or not the stick is idle; a press and release within one frame still gives one
  // step of beam before it stops.
  if (VirtualInput::GetButtonUp(inputName)) StopBeam();
  CycleKeys();
}

// Released or hidden mid-beam, the laser lets go: no beam is left burning without its button.
void LaserBeam::OnDisable() { StopBeam(); }

void LaserBeam::Aim() {
  Ray centre;
  if (!CentreAim::StickIdle() || !CentreAim::CentreRay(centre)) return;
  const Vector3 from = transform()->Position();
  const Vector3 point = CentreAim::AimPoint(*transform(), centre, kAimDistance, hitMask);
  // Within 0.0001 of the emitter (1e-8 squared) there is no usable direction to look in, so the
  // old facing stays.
  if ((point - from).SqrMagnitude() > 1e-8f) transform()->LookAt(point);
}

bool LaserBeam::StyleUsable(int style) const {
  // A negative style turns into a huge index here, which is why the sign is tested too. The three
  // lists may differ in length, so each gets its own bound.
  const auto at = static_cast<std::size_t>(style);
  return style >= 0 && at < beamLineRendererPrefab.size() && at < beamStartPrefab.size() &&
         at < beamEndPrefab.size() && beamLineRendererPrefab[at] && beamStartPrefab[at] &&
         beamEndPrefab[at];
}

void LaserBeam::StartBeam() {
  // A second start would overwrite the references to the live copies, and StopBeam could then no
  // longer destroy them.
  if (Firing()) return;
  if (!StyleUsable(currentBeam)) {
    if (!warnedStyle_) {
      Debug::LogWarning("LaserBeam on '" + gameObject()->name + "': beam style " +
                        std::to_string(currentBeam) + " is missing a line or a flare, no beam");
    }
    // Stays set for the component's life, so repeated presses on an unusable style log once.
    warnedStyle_ = true;
    return;
  }
  const auto style = static_cast<std::size_t>(currentBeam);
  const Vector3 at = transform()->Position();
  const Quaternion facing = transform()->Rotation();
  beamStart = Instantiate(beamStartPrefab[style].get(), at, facing);
  beamEnd = Instantiate(beamEndPrefab[style].get(), at, facing);
  beam = Instantiate(beamLineRendererPrefab[style].get(), at, facing);
  line = beam ? beam->GetComponentInChildren<LineRenderer>() : nullptr;
  if (!line) {
    Debug::LogWarning("LaserBeam on '" + gameObject()->name + "': beam style " +
                      std::to_string(currentBeam) + " has no line renderer, no beam");
    // The flares already exist at this point; StopBeam removes them along with the lineless copy.
    StopBeam();
    return;
  }
  end_ = at;
  AudioSource* source = humSource.get();
  if (source != nullptr && hum) {
    source->clip = hum;
    source->loop = true;
    source->Play();
  }
}

// Harmless to repeat: Update calls it on every frame the stick moves, and by then the references
// are empty.
void LaserBeam::StopBeam() {
  for (Ref<GameObject>* live : {&beamStart, &beamEnd, &beam}) {
    if (GameObject* copy = live->get()) Destroy(copy);
    live->Reset();
  }
  line.Reset();
  if (AudioSource* source = humSource.get(); source != nullptr && source->isPlaying()) {
    source->Stop();
  }
}

void LaserBeam::BeamStep(Vector3 start, Vector3 direction) {
  LineRenderer* drawn = line.get();
  if (drawn == nullptr) return;
  const Vector3 along = direction.Normalized();
  if (along == Vector3::zero()) return;
  drawn->SetPositionCount(2);
  drawn->SetPosition(0, start);
  GameObject* startFlare = beamStart.get();
  GameObject* endFlare = beamEnd.get();
  if (startFlare) startFlare->transform()->SetPosition(start);

  RaycastHit hit;
  if (ShotQuery::Sweep(start, along, kReach, 0, hitMask, transform()->Root(), nullptr, hit)) {
    // The end is pulled back towards the emitter: a hit 10 m away with an offset of 1 ends the
    // beam at 9 m.
    end_ = hit.point - along * beamEndOffset;
    if (hit.collider) Strike(*hit.collider->gameObject());
  } else {
    end_ = transform()->Position() + along * kMissLength;
  }
  // What was struck may have taken the beam's copies with it (a handler that destroys them).
  drawn = line.get();
  if (drawn == nullptr) return;
  drawn->SetPosition(1, end_);
  if (endFlare = beamEnd.get(); endFlare) endFlare->transform()->SetPosition(end_);
  if (startFlare = beamStart.get(); startFlare && endFlare) {
    startFlare->transform()->LookAt(end_);
    endFlare->transform()->LookAt(start);
  }
  Scroll(Vector3::Distance(start, end_));
}

// Every frame the beam rests on something it deals both damage messages; a receiver that
// forwards one to the other takes both.
void LaserBeam::Strike(GameObject& struck) {
  const Ref<GameObject> alive(&struck);
  struck.SendMessageUpwards(Name("ApplyDamage"), kDamage);
  if (GameObject* still = alive.get()) WeaponHits::Hurt(*still, kDamage);
  if (GameObject* still = alive.get()) {
    if (!WeaponHits::WreckTrafficCar(still)) WeaponHits::WreckProp(still);
  }
}

void LaserBeam::Scroll(float length) {
  LineRenderer* drawn = line.get();
  if (drawn == nullptr || textureLengthScale <= 0) return;
  std::shared_ptr<Material> look = drawn->material();
  if (!look) return;
  // Tiling follows length so the pattern keeps its size: a 30 m beam with a scale of 3 repeats it
  // 10 times.
  look->SetMainTextureScale({length / textureLengthScale, 1});
  Vector2 offset = look->MainTextureOffset();
  // Dropping whole turns keeps the offset between -1 and 1, so it doesn't lose precision as the
  // beam burns on.
  offset.x = std::fmod(offset.x - Time::DeltaTime() * textureScrollSpeed, 1.0f);
  look->SetMainTextureOffset(offset);
}

void LaserBeam::nextBeam() {
  const int styles = static_cast<int>(beamLineRendererPrefab.size());
  if (styles == 0) return;
  currentBeam = currentBeam + 1 < styles ? currentBeam + 1 : 0;
}

void LaserBeam::previousBeam() {
  const int styles = static_cast<int>(beamLineRendererPrefab.size());
  if (styles == 0) return;
  // Wraps the other way round: with 3 styles, 0 goes to 2.
  currentBeam = currentBeam > 0 ? currentBeam - 1 : styles - 1;
}

void LaserBeam::CycleKeys() {
  if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) nextBeam();
  if (Input::GetKeyDown(KeyCode::A) || Input::GetKeyDown(KeyCode::LeftArrow)) previousBeam();
}

const MethodTable& LaserBeam::Methods() const {
  static const MethodTable table{{Method<&LaserBeam::nextBeam>("nextBeam"),
                                  Method<&LaserBeam::previousBeam>("previousBeam"),
                                  Method<&LaserBeam::UpdateEndOffset>("UpdateEndOffset"),
                                  Method<&LaserBeam::UpdateScrollSpeed>("UpdateScrollSpeed")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron

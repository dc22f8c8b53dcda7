// The dragon's flight on the keys: forward along its heading, turning, climbing on Space and
// diving on C, holding its height with nothing pressed, never above its ceiling, lifting off by
// itself at the start, and hanging still while its body is held kinematic.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/DragonFlight.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// A height of 20 leaves room to dive for two seconds as well as to climb.
constexpr Vector3 kStart{0, 20, 0};

class DragonFlightTest : public testing::EngineTest {
 protected:
  DragonFlightTest() {
    GameObject* dragon = scene().CreateGameObject("Dragon");
    dragon->transform()->SetPosition(kStart);
    dragon->AddComponent<SphereCollider>();
    body = dragon->AddComponent<Rigidbody>();
    // With gravity off and rotation frozen, whatever motion the tests see comes from the flight
    // code.
    body->SetUseGravity(false);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    flight = dragon->AddComponent<DragonFlight>();
    // Turns off the automatic lift-off, which would otherwise mix into the distances measured from
    // kStart. The lift-off test sets it again before its first Step.
    flight->takeoffHeight = 0;
  }
  Vector3 At() const { return flight->transform()->Position(); }
  void Hold(KeyCode key, float seconds) {
    Input::Queue().Push(InputEvent::Key(key, true));
    // The cast drops a fraction of a step. The release is queued afterwards and gets a frame of
    // its own, so the key is up when Hold returns.
    Step(static_cast<int>(seconds / kStep));
    Input::Queue().Push(InputEvent::Key(key, false));
    Step();
  }

  Rigidbody* body = nullptr;
  DragonFlight* flight = nullptr;
};

struct Flight {
  const char* what;
  KeyCode key;
  Vector3 direction;  // where it went, roughly
};

class DragonFlightKeysTest : public DragonFlightTest, public ::testing::WithParamInterface<Flight> {};

TEST_P(DragonFlightKeysTest, GoesWhereTheKeySends) {
  const Flight& c = GetParam();
  Hold(c.key, 2);
  const Vector3 moved = At() - kStart;
  EXPECT_GT(moved.Magnitude(), 5) << c.what;
  // Both vectors have unit length, so the dot product is the cosine of the angle between them;
  // above 0.95 means within about 18 degrees.
  EXPECT_GT(Vector3::Dot(moved.Normalized(), c.direction), 0.95f) << c.what << " went " << moved.x << ", "
                                                                   << moved.y << ", " << moved.z;
}

// World axes serve as directions because the dragon starts unrotated and no case here turns it.
INSTANTIATE_TEST_SUITE_P(Keys, DragonFlightKeysTest,
                         ::testing::Values(Flight{"forward", KeyCode::W, Vector3::forward()},
                                           Flight{"back", KeyCode::S, Vector3::back()},
                                           Flight{"up", KeyCode::Space, Vector3::up()},
                                           Flight{"down", KeyCode::C, Vector3::down()}));

TEST_F(DragonFlightTest, TurningKeysTurnItsHeadingAndItHoldsItsHeightAlone) {
  Hold(KeyCode::D, 0.9f);
  const float heading = flight->transform()->EulerAngles().y;
  EXPECT_GT(heading, 45);
  EXPECT_LT(heading, 100);
  // Two seconds without keys let the motion die down before height and speed are checked.
  Step(100);
  EXPECT_NEAR(At().y, kStart.y, 0.05f);
  EXPECT_LT(body->Velocity().Magnitude(), 0.05f);
}

TEST_F(DragonFlightTest, ItNeverClimbsAboveItsCeiling) {
  flight->ceiling = 24;
  // The ceiling is only 4 above the start, and two seconds of climbing already gain more than 5 in
  // the key test, so three seconds would go past it. The extra 0.3 allows a slight overshoot.
  Hold(KeyCode::Space, 3);
  EXPECT_LT(At().y, 24.3f);
}

TEST_F(DragonFlightTest, ItLiftsOffByItselfToItsTakeoffHeight) {
  flight->takeoffHeight = 5;
  Step(200);
  // The take-off height is relative to the starting point, so 20 + 5 = 25 is expected after 4 s
  // without a key.
  EXPECT_NEAR(At().y, kStart.y + 5, 1.0f);
}

TEST_F(DragonFlightTest, HeldKinematicItGoesNowhere) {
  // Set before the key goes down; a free body under the same key covers more than 5 units in two
  // seconds.
  body->SetIsKinematic(true);
  Hold(KeyCode::W, 1);
  EXPECT_NEAR((At() - kStart).Magnitude(), 0, 1e-3f);
}

}  // namespace
}  // namespace iron

// Call-in order over an object's life: creation active and inactive, activation,
// deactivation, enabling, destruction, and the frame's own order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "support/EngineFixture.h"
#include "platform/core/Script.h"

namespace iron {
namespace {

// One log shared by every Recorder, so an expected vector fixes the order across objects as well
// as within one. It outlives a single test, so each test has to begin with it empty.
std::vector<std::string> calls;

class Recorder : public Script {
 public:
  // Prefix of each entry. On an active object AddComponent runs Awake and OnEnable before the
  // caller can assign a label, so those two are logged under "r" unless the object is inactive or
  // activation is deferred.
  std::string label = "r";
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// Overrides no call-in at all, which makes it the zero case for the listing of overridden
// call-ins.
class Quiet : public Script {};

class LifecycleTest : public testing::EngineTest {
 protected:
  // The framework builds a new fixture for each test, but the log lives at namespace scope, so
  // without this the entries of one test would show up in the next.
  LifecycleTest() { calls.clear(); }
};

TEST_F(LifecycleTest, ActiveObjectAwakesAndEnablesAtOnceAndStartsOnTheNextFrame) {
  GameObject* go = scene().CreateGameObject("a");
  go->AddComponent<Recorder>();
  // Both entries were made inside AddComponent, since no frame has been stepped yet. Start is
  // still owed and opens the next frame, ahead of even the fixed step.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  Step();  // one fixed step per frame of 0.02 s
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update",
                                             "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivation) {
  GameObject* go = scene().CreateGameObject("a");
  // The object goes inactive before the script is added, so AddComponent runs nothing, and a whole
  // frame does not bring Awake either.
  go->SetActive(false);
  go->AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(calls.empty());
  go->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  // Awake comes once in a script's life, so switching off and on again gives only the OnDisable
  // and OnEnable pair. Start is absent because no frame has run since the first activation.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledScriptAwakesButDoesNotEnableOrStart) {
  GameObject* go = scene().CreateGameObject("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  // Disabled while the object is still inactive, so the script is already off when activation
  // comes. Awake depends on the object alone, while OnEnable and Start also need the script to be
  // enabled.
  r->SetEnabled(false);
  go->SetActive(true);
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake"}));
  calls.clear();
  // Awake has already run and is not repeated. Start was still owed, so it comes in the first
  // frame after enabling, before that frame's FixedUpdate.
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate",
                                             "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
  GameObject* parent = scene().CreateGameObject("p");
  GameObject* child = scene().CreateGameObject("c", parent->transform());
  child->AddComponent<Recorder>()->label = "c";
  // Drops the Awake and OnEnable entries, which were logged as "r" before the label was set.
  calls.clear();
  parent->SetActive(false);
  // ActiveInHierarchy takes the ancestors into account, ActiveSelf reads only the object's own
  // flag, so the two differ under an inactive parent.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
  // A child switched on under an inactive parent stays out of play.
  calls.clear();
  child->SetActive(false);
  child->SetActive(true);
  EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, BuilderDeferralLetsFieldsBeSetBeforeAwake) {
  struct ReadsField : Script {
    // Starting at -1 keeps three outcomes apart: -1 if Awake never ran, 0 if it ran before the
    // field was set, and 7 if it ran afterwards.
    int seenInAwake = -1;
    int field = 0;
    void Awake() override { seenInAwake = field; }
  };
  // Between the begin and the end, AddComponent returns a script that has not awoken. The caller
  // stores 7 first, and the Awake run by the end of the deferral then copies it.
  scene().BeginDeferredActivation();
  auto* s = scene().CreateGameObject("a")->AddComponent<ReadsField>();
  s->field = 7;
  EXPECT_FALSE(s->HasAwoken());
  scene().EndDeferredActivation();
  EXPECT_EQ(s->seenInAwake, 7);
}

// The end of a deferral wakes what waited, in the order it was made, parents before their
// children, and nothing under an inactive parent; what was gone by then is passed by.
TEST_F(LifecycleTest, DeferralEndWakesWhatWaitedInOrder) {
  GameObject* existing = scene().CreateGameObject("existing");
  GameObject* off = scene().CreateGameObject("off");
  off->SetActive(false);
  calls.clear();
  scene().BeginDeferredActivation();
  GameObject* first = scene().CreateGameObject("first");
  GameObject* child = scene().CreateGameObject("child", first->transform());
  // The child's script is added before its parent's, yet "first" is expected to wake before
  // "child": the order follows the objects, not the AddComponent calls.
  child->AddComponent<Recorder>()->label = "child";
  first->AddComponent<Recorder>()->label = "first";
  // The object is older than the deferral but its script is added inside it, so the script waits
  // too, and it wakes first because its object was made first.
  existing->AddComponent<Recorder>()->label = "existing";
  GameObject* hidden = scene().CreateGameObject("hidden");
  hidden->AddComponent<Recorder>()->label = "hidden";
  // Placed under an inactive parent while it waits, so the end of the deferral passes it by and
  // its Awake stays owed until that parent is switched on.
  hidden->transform()->SetParent(off->transform(), false);
  GameObject* gone = scene().CreateGameObject("gone");
  gone->AddComponent<Recorder>()->label = "gone";
  // Destroyed while still waiting, it leaves no entry whatever: neither Awake nor OnDestroy
  // appears in the log.
  scene().DestroyImmediate(*gone);
  scene().BeginDeferredActivation();  // nested: only the outermost end wakes
  scene().CreateGameObject("inner")->AddComponent<Recorder>()->label = "inner";
  scene().EndDeferredActivation();
  EXPECT_TRUE(calls.empty());
  scene().EndDeferredActivation();
  EXPECT_EQ(calls, (std::vector<std::string>{"existing.Awake", "existing.OnEnable", "first.Awake",
                                             "first.OnEnable", "child.Awake", "child.OnEnable",
                                             "inner.Awake", "inner.OnEnable"}));
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_FALSE(hidden->ActiveInHierarchy());
  calls.clear();
  // Activating the parent delivers the Awake and OnEnable that the end of the deferral held back.
  off->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  struct Destroyer : Script {
    Ref<GameObject> victim;
    bool sawVictimAfterDestroy = false;
    void Update() override {
      Destroy(victim.get());
      // A Ref converts to true only while its target exists. It still does here, because Destroy
      // only marks the object for removal at the end of the frame.
      sawVictimAfterDestroy = static_cast<bool>(victim);
    }
  };
  GameObject* victim = scene().CreateGameObject("victim");
  victim->AddComponent<Recorder>()->label = "v";
  auto* d = scene().CreateGameObject("d")->AddComponent<Destroyer>();
  d->victim = victim;
  Ref<GameObject> ref(victim);
  // Clears the entries made while the script was added, so the list below holds exactly one frame
  // and then the removal. LateUpdate in that list falls after the Destroy call, which shows that
  // the request does not cut the frame short.
  calls.clear();
  Step();
  EXPECT_TRUE(d->sawVictimAfterDestroy);
  EXPECT_FALSE(ref);
  // It ran its whole last frame, then went away.
  EXPECT_EQ(calls, (std::vector<std::string>{"v.Start", "v.FixedUpdate", "v.Update",
                                             "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForGameTime) {
  GameObject* go = scene().CreateGameObject("a");
  Ref<GameObject> ref(go);
  Destroy(go, 0.5f);
  Step(24);  // 0.48 s
  EXPECT_TRUE(ref);
  // The 26 frames so far make 0.52 s, past the 0.5 s delay. A check after 25 frames would sit on
  // 0.50 itself, where float rounding could decide the result.
  Step(2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingParentAndChildTwiceIsHarmless) {
  GameObject* parent = scene().CreateGameObject("p");
  GameObject* child = scene().CreateGameObject("c", parent->transform());
  child->AddComponent<Recorder>()->label = "c";
  parent->AddComponent<Recorder>()->label = "p";
  Ref<GameObject> childRef(child);
  calls.clear();
  // The child is now due for removal twice, by itself and through its parent, and the parent is
  // asked for twice as well. Each OnDestroy must still run once, and no object may be left over.
  Destroy(child);
  Destroy(parent);
  Destroy(parent);
  Step();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "c.OnDestroy"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.OnDestroy"), 1);
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentRefReadsNullAndDereferenceIsCaught) {
  struct UsesStale : Script {
    Ref<Transform> stale;
    int updates = 0;
    void Update() override {
      // Counted before the dereference, so the number tells how often Update was entered even
      // though the next line fails each time.
      ++updates;
      stale->SetPosition(Vector3::one());
    }
  };
  GameObject* target = scene().CreateGameObject("t");
  auto* user = scene().CreateGameObject("u")->AddComponent<UsesStale>();
  user->stale = target->transform();
  // Takes effect without a frame, and the Ref to the object's Transform reads null at once along
  // with it.
  DestroyImmediate(target);
  EXPECT_FALSE(user->stale);
  // Each frame enters Update, fails at the stale reference and logs one line. A count of 2 on both
  // sides shows that a failing script goes on being called.
  Step(2);
  EXPECT_EQ(user->updates, 2);
  EXPECT_EQ(log.Count("Update of "), 2u);
}

TEST_F(LifecycleTest, ExceptionInCallinIsLoggedWithNamesAndTheFrameGoesOn) {
  struct Thrower : Script {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // The throwing script sits on an object made before the recording one, so finding "r.Update"
  // afterwards shows that the exception ended one call and not the frame.
  scene().CreateGameObject("bad")->AddComponent<Thrower>();
  scene().CreateGameObject("good")->AddComponent<Recorder>();
  calls.clear();
  Step();
  EXPECT_TRUE(log.Contains("Update of "));
  EXPECT_TRUE(log.Contains("on 'bad' failed: boom"));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "r.Update"), calls.end());
}

TEST_F(LifecycleTest, OnlyScriptsThatOverrideACallinAreListed) {
  EXPECT_EQ(CallinsOverriddenBy<Quiet>(), 0u);
  // Recorder also overrides Awake, OnEnable, OnDisable and OnDestroy, yet the expected mask holds
  // only Start and the three frame call-ins.
  EXPECT_EQ(CallinsOverriddenBy<Recorder>(),
            kCallinStart | kCallinFixedUpdate | kCallinUpdate | kCallinLateUpdate);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Script {
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      // Set before the creation so that later frames return early and exactly one object is
      // spawned.
      spawned = true;
      // Awake and OnEnable run right here, inside the spawner's own Update, because the new object
      // is active.
      gameObject()->scene()->CreateGameObject("late")->AddComponent<Recorder>();
    }
  };
  scene().CreateGameObject("s")->AddComponent<Spawner>();
  Step();
  // No frame call-in before its Start, which comes next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  Step();
  EXPECT_EQ(calls.front(), "r.Start");
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedSteps) {
  scene().CreateGameObject("a")->AddComponent<Recorder>();
  Time::SetTimeScale(0);
  calls.clear();
  // At scale 0 no game time passes, so no fixed step falls due, while Update still runs once in
  // each of the three frames.
  Step(3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.FixedUpdate"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Update"), 3);
  // The scale is set through a static call rather than on the scene, so it is put back to 1 before
  // the test ends.
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace iron

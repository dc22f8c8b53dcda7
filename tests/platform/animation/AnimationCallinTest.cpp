// What the animator calls in game code: animation events by name, state behaviours on entry
// and exit, the IK pass, and what happens when that code misbehaves.
#include <gtest/gtest.h>

#include <stdexcept>

#include "AnimatorFixture.h"
#include "platform/core/Script.h"

namespace iron::animtest {
namespace {

// A controller of one state "Clip" with the given events.
std::shared_ptr<const AnimatorController> OneClip(float length, bool loop,
                                                  std::vector<AnimatorController::Event> events,
                                                  bool ikPass = false) {
  // Clip has no transitions out of it, so an animator given this controller stays in Clip and its
  // time only grows. That lets a test work out from frames times step alone how many events are
  // due.
  return AnimatorController::Create({
      .name = "OneClip",
      .states = {{.name = "Clip", .length = length, .loop = loop, .events = std::move(events)}},
      .ikPass = ikPass,
  });
}

// One run of the event test: the clip's length in seconds and whether it loops, then how many
// frames of how many seconds to step, and the number of Footstep calls expected at the end.
struct EventCase {
  // Turned into the test's name by the generator below, so two cases must still differ once their
  // punctuation has become underscores.
  const char* what;
  float length;
  bool loop;
  int frames;
  float step;
  std::size_t fired;
};

class EventPassTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

// The event sits at 0.5 of the clip, so a pass fires it at its middle. With a 0.5 s clip that is
// 0.25 s: 12 frames reach 0.24 s and fire nothing, 13 reach 0.26 s and fire once, 75 reach 1.5 s
// and pass 0.25, 0.75 and 1.25. A one-shot goes through its middle a single time, however far the
// step carries beyond the end.
TEST_P(EventPassTest, FiresOnceEachTimeTheStatePassesIt) {
  const EventCase& c = GetParam();
  Spawn(OneClip(c.length, c.loop, {{0.5f, "Footstep"}}));
  Step(c.frames, c.step);
  EXPECT_EQ(Entries("r.Footstep"), c.fired);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, EventPassTest,
    ::testing::Values(EventCase{"looping, not reached yet", 0.5f, true, 12, 0.02f, 0},
                      EventCase{"looping, just past it", 0.5f, true, 13, 0.02f, 1},
                      EventCase{"looping, three passes", 0.5f, true, 75, 0.02f, 3},
                      EventCase{"looping, one step of two clip lengths", 0.1f, true, 1, 0.2f, 2},
                      EventCase{"one-shot held long after its end", 0.5f, false, 100, 0.02f, 1},
                      EventCase{"one-shot, one step of two clip lengths", 0.1f, false, 1, 0.2f, 1}),
    [](const ::testing::TestParamInfo<EventCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        // gtest refuses spaces and commas in a parameter name, so "looping, just past it" becomes
        // "looping__just_past_it". The cast matters because isalnum is undefined for a negative
        // char.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// The controller lists the later event first on purpose. A step of 0.2 s over a 0.1 s clip covers
// two passes and meets 0.2, 0.7, 1.2 and 1.7, so the calls must follow clip time within each pass
// and finish one pass before starting the next, whatever the order in the definition.
TEST_F(AnimatorTest, EventsOfALongStepFireInTheOrderTheyArePassed) {
  Spawn(OneClip(0.1f, true, {{0.7f, "Hit", 2}, {0.2f, "Footstep"}}));
  Step(1, 0.2f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Footstep", "r.Hit 2", "r.Footstep", "r.Hit 2"}));
}

// Disabling a script does not stop it from receiving events, a child object's scripts are not
// called, and an event that no script answers passes without a log line.
TEST_F(AnimatorTest, EventsReachEveryScriptOfTheObjectThatHasTheMethod) {
  Animator* animator = Spawn(OneClip(0.2f, true, {{0.5f, "Hit", 7}, {0.5f, "NobodyHasThis"}}));
  GameObject* go = animator->gameObject();
  auto* second = go->AddComponent<EventReceiver>();
  second->label = "disabled";
  second->SetEnabled(false);
  GameObject* child = scene().CreateGameObject("child", go->transform());
  child->AddComponent<EventReceiver>()->label = "child";
  // Drops whatever the set-up logged, so the final check speaks only for the frames in which
  // NobodyHasThis came due.
  log.Clear();
  Step(6);  // 0.6 of a pass
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Hit 7", "disabled.Hit 7"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorTest, AHandlerThatDeactivatesItsObjectEndsTheDispatch) {
  struct Vanisher : Script {
    void Footstep() { gameObject()->SetActive(false); }
    const MethodTable& Methods() const override {
      static const MethodTable table{{Method<&Vanisher::Footstep>("Footstep")}};
      return table;
    }
  };
  auto controller = OneClip(0.1f, true, {{0.5f, "Footstep"}});
  GameObject* go = scene().CreateGameObject("vanisher");
  // Vanisher has to be added before the EventReceiver, because scripts are called in the order
  // they were added. The other way round, the receiver would record a Footstep before the object
  // went inactive.
  go->AddComponent<Vanisher>();
  go->AddComponent<EventReceiver>();
  auto* animator = go->AddComponent<Animator>();
  animator->SetController(controller);
  Step(1, 0.2f);  // two passes, but the first call switches the object off
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_EQ(Entries("r.Footstep"), 0u);
  // Deactivation puts the animator back to its start, and the step that was under way must not
  // write its advanced time, 2.0 passes, over that reset.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

// Ten frames are 0.2 s, two passes of the 0.1 s clip, so the event throws twice while the state is
// entered once and its behaviour throws once. The receiver is added after Thrower, so its two
// Footstep entries show that a throw neither skips the remaining scripts nor stops later passes.
TEST_F(AnimatorTest, ThrowingGameCodeIsLoggedAndTheAnimatorGoesOn) {
  struct Thrower : Script {
    void Footstep() { throw std::runtime_error("event broke"); }
    const MethodTable& Methods() const override {
      static const MethodTable table{{Method<&Thrower::Footstep>("Footstep")}};
      return table;
    }
  };
  struct ThrowingBehaviour : StateMachineBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
      throw std::runtime_error("behaviour broke");
    }
  };
  auto controller = AnimatorController::Create({
      .name = "Fragile",
      .states = {{.name = "Clip",
                  .length = 0.1f,
                  .events = {{0.5f, "Footstep"}},
                  .behaviours = {MakeStateBehaviour<ThrowingBehaviour>()}}},
  });
  GameObject* go = scene().CreateGameObject("fragile");
  go->AddComponent<Thrower>();
  go->AddComponent<EventReceiver>();
  go->AddComponent<Animator>()->SetController(controller);
  Step(10);
  EXPECT_EQ(log.Count("behaviour broke"), 1u);
  EXPECT_EQ(log.Count("event broke"), 2u);
  EXPECT_EQ(Entries("r.Footstep"), 2u);
}

TEST_F(AnimatorTest, BehavioursHearEntryThenExitWithTheStateName) {
  Animator* animator = SpawnFighter();
  Step();
  animator->SetBool("Walk", true);
  // The first of these frames takes the transition and leaves Walk at time 0. The other 13 bring
  // it to 0.26 s, past the Footstep at 0.25 s but well short of the next one at 0.75 s.
  Step(14);  // past the middle of walk's 0.5 s
  animator->SetTrigger("Attack");
  // One frame enters Attack and twenty more play its 0.4 s. The few that remain go through Idle
  // into Walk and end long before Walk's next Footstep. Idle has no recorder, so passing through
  // it leaves no trace in the journal.
  Step(25);
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "walk.Awake fighter", "attack.Awake fighter", "walk.Enter Walk fighter 0",
                         "r.Footstep", "walk.Exit Walk fighter 0", "attack.Enter Attack fighter 0",
                         "r.Hit 7", "attack.Exit Attack fighter 0", "walk.Enter Walk fighter 0"}))
      << "Walk is still set, so the attack goes back through Idle to Walk";
}

TEST_F(AnimatorTest, ABlendEntersTheNextStateAtItsStartAndLeavesTheFirstAtItsEnd) {
  auto definition = FighterDefinition();
  // The index follows the order in FighterDefinition. At 0.02 s a frame the blend lasts five
  // frames after the one that starts it.
  definition.transitions[2].duration = 0.1f;  // any state -> Attack
  Animator* animator = Spawn(AnimatorController::Create(std::move(definition)));
  animator->SetBool("Walk", true);
  Step();
  // Clears the Awake entries and Walk's entry, leaving just what the blend itself causes.
  journal.clear();
  animator->SetTrigger("Attack");
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"attack.Enter Attack fighter 0"}));
  // Brings the blend to 0.08 s of its 0.1 s, so Walk must not have been left yet. The single step
  // after it reaches 0.1 s, which gives the exit and makes Attack the current state.
  Step(4);
  EXPECT_EQ(Entries("walk.Exit Walk fighter 0"), 0u);
  Step();
  EXPECT_EQ(Entries("walk.Exit Walk fighter 0"), 1u);
  EXPECT_EQ(StateOf(*animator), "Attack");
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehaviourInstances) {
  auto controller = AnimatorController::Create(FighterDefinition());
  Animator* a = Spawn(controller, "a");
  Animator* b = Spawn(controller, "b");
  ASSERT_NE(a->GetBehaviour<StateRecorder>(), nullptr);
  EXPECT_NE(a->GetBehaviour<StateRecorder>(), b->GetBehaviour<StateRecorder>());
  EXPECT_EQ(a->GetBehaviours<StateRecorder>().size(), 2u);  // one per state that has one
  // The list follows the order of the states, so index 0 is Walk's recorder. Relabelling it after
  // both animators exist proves two things at once: this instance is the one that gets called, and
  // the other animator's keeps the label "walk".
  a->GetBehaviours<StateRecorder>()[0]->label = "a-walk";
  a->SetBool("Walk", true);
  b->SetBool("Walk", true);
  Step();
  EXPECT_EQ(Entries("a-walk.Enter Walk a 0"), 1u);
  EXPECT_EQ(Entries("walk.Enter Walk b 0"), 1u);
}

// Spawn adds the receiver before it sets the controller, and nothing is stepped before the check.
// Awake must therefore have run during Spawn, with the object's other components already within
// reach.
TEST_F(AnimatorTest, ABehaviourSeesTheAnimatorsObjectWhenItIsMade) {
  struct Finder : StateMachineBehaviour {
    Ref<EventReceiver> receiver;
    void Awake(Animator& animator) override { receiver = animator.GetComponent<EventReceiver>(); }
  };
  auto controller = AnimatorController::Create({
      .name = "Finder",
      .states = {{.name = "Idle", .behaviours = {MakeStateBehaviour<Finder>()}}},
  });
  Animator* animator = Spawn(controller);
  ASSERT_NE(animator->GetBehaviour<Finder>(), nullptr);
  EXPECT_EQ(animator->GetBehaviour<Finder>()->receiver.get(),
            animator->GetComponent<EventReceiver>());
}

// An exit time of 0.5 on a looping state comes round at 0.5, 1.5, 2.5 and so on. Go is set at 0.6,
// too late for the first, so the met condition has to wait: after 74 frames the time is 1.48 and
// Idle still plays, after 76 it is 1.52 and the transition is taken.
TEST_F(AnimatorTest, ALoopingExitTimeBelowOneIsOfferedOncePerPass) {
  auto controller = AnimatorController::Create({
      .name = "Looper",
      .parameters = {P::Bool("Go")},
      .states = {{.name = "Idle", .length = 1.0f}, {.name = "Next"}},
      .transitions =
          {{.from = "Idle", .to = "Next", .conditions = {C::If("Go")}, .exitTime = 0.5f}},
  });
  Animator* animator = Spawn(controller);
  Step(30);  // 0.6: this pass's exit time has gone by
  animator->SetBool("Go", true);
  Step(44);  // 1.48
  EXPECT_EQ(StateOf(*animator), "Idle");
  Step(2);  // 1.52
  EXPECT_EQ(StateOf(*animator), "Next");
}

TEST_F(AnimatorTest, TheIKPassCallsEnabledScriptsWhenTheControllerAsksForIt) {
  struct Reacher : Script {
    Ref<Animator> animator;
    int passes = 0;
    void OnAnimatorIK(int layer) override {
      // Counted per script, so the loop below can compare it with the three frames stepped.
      ++passes;
      animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 2.0f);  // held within 0..1
      animator->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
      EXPECT_EQ(layer, 0);
    }
  };
  struct Case {
    bool ikPass;
    bool scriptEnabled;
    int passes;
  };
  for (const Case c : {Case{true, true, 3}, Case{true, false, 0}, Case{false, true, 0}}) {
    GameObject* go = scene().CreateGameObject("reacher");
    auto* reacher = go->AddComponent<Reacher>();
    reacher->SetEnabled(c.scriptEnabled);
    auto* animator = go->AddComponent<Animator>();
    // Must be set before the first step, since OnAnimatorIK goes through this reference.
    reacher->animator = animator;
    animator->SetController(OneClip(1.0f, true, {}, c.ikPass));
    Step(3);
    EXPECT_EQ(reacher->passes, c.passes) << "ik " << c.ikPass << " enabled " << c.scriptEnabled;
    // Weight and position are written only from inside the IK call, so there is nothing to compare
    // in the cases where it must not happen.
    if (c.passes > 0) {
      EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
      EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand).y, 2.0f);
    }
    // Removes the object at once, so that it is not stepped along with the next case's.
    DestroyImmediate(go);
  }
}

}  // namespace
}  // namespace iron::animtest

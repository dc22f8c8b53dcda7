// The animator's state machine: parameters driving transitions, triggers, playing by name,
// blends, damping, game time, switching off, copies and bad names.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AnimatorFixture.h"
#include "platform/core/Time.h"
#include "platform/core/Script.h"

namespace iron::animtest {
namespace {

// The state is known and its time is 0 before the first frame. Each frame adds 0.02 s, so 25 of
// them make 0.5 of Idle's 1 s clip. Looping is not set in the definition, so the last check covers
// its default.
TEST_F(AnimatorTest, StartsInTheDefaultStateAndCountsItsTime) {
  Animator* animator = SpawnFighter();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  Step(25);  // half of Idle's second
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_FALSE(info.IsName("Walk"));
  EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_TRUE(info.loop);
}

TEST_F(AnimatorTest, BoolDrivesTheTransitionsBothWays) {
  Animator* animator = SpawnFighter();
  // Lets Idle run for a frame first, so that the bool changes the course of a state already
  // playing.
  Step();
  animator->SetBool("Walk", true);
  EXPECT_TRUE(animator->GetBool("Walk"));
  Step();
  EXPECT_EQ(StateOf(*animator), "Walk");
  Step(10);
  EXPECT_EQ(StateOf(*animator), "Walk");
  animator->SetBool("Walk", false);
  Step();
  EXPECT_EQ(StateOf(*animator), "Idle");
}

// A trigger is a flag and not a count: setting it again before it is used adds nothing. GetBool
// reads it like a bool and shows that the transition cleared it.
TEST_F(AnimatorTest, TriggerSetTwiceBeforeItsTransitionFiresItOnce) {
  Animator* animator = SpawnFighter();
  Step();
  animator->SetTrigger("Attack");
  animator->SetTrigger("Attack");
  Step();
  EXPECT_EQ(StateOf(*animator), "Attack");
  EXPECT_FALSE(animator->GetBool("Attack"));  // used up by the transition
  // These 40 frames are 0.8 s, twice the attack's length, which leaves ample time in Idle for a
  // second attack to show itself.
  Step(40);  // the attack ends after 0.4 s and does not start again
  EXPECT_EQ(StateOf(*animator), "Idle");
  EXPECT_EQ(Entries("attack.Enter Attack fighter 0"), 1u);
  EXPECT_EQ(Entries("attack.Exit Attack fighter 0"), 1u);
}

// Only Run has a transition that tests Jump, so ten frames in Idle leave the trigger set. Once Run
// is on, the first frame ends in Run and the second in Jump: a frame takes one transition here,
// even when the next one's condition is already met.
TEST_F(AnimatorTest, TriggerWaitsForATransitionThatTestsIt) {
  auto controller = AnimatorController::Create({
      .name = "Jumper",
      .parameters = {P::Bool("Run"), P::Trigger("Jump")},
      .states = {{.name = "Idle"}, {.name = "Run"}, {.name = "Jump", .loop = false}},
      .transitions = {{.from = "Idle", .to = "Run", .conditions = {C::If("Run")}},
                      {.from = "Run", .to = "Jump", .conditions = {C::If("Jump")}}},
  });
  Animator* animator = Spawn(controller);
  animator->SetTrigger("Jump");
  Step(10);
  EXPECT_EQ(StateOf(*animator), "Idle");
  EXPECT_TRUE(animator->GetBool("Jump"));
  animator->SetBool("Run", true);
  Step();
  EXPECT_EQ(StateOf(*animator), "Run");
  Step();
  EXPECT_EQ(StateOf(*animator), "Jump");
  EXPECT_FALSE(animator->GetBool("Jump"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
  Animator* animator = SpawnFighter();
  animator->SetTrigger("Attack");
  animator->ResetTrigger("Attack");
  Step(5);
  EXPECT_EQ(StateOf(*animator), "Idle");
}

// Greater and Less are strict, so a value equal to the threshold changes nothing. Conditions of
// one transition must all hold: with Mode at 1, "not 2" is met but "not 1" is not, and Two stays
// until Mode is 3.
TEST_F(AnimatorTest, NumericConditionsCompareWithTheirThreshold) {
  auto controller = AnimatorController::Create({
      .name = "Numbers",
      .parameters = {P::Float("Speed"), P::Int("Mode")},
      .states = {{.name = "Idle"}, {.name = "Fast"}, {.name = "Two"}, {.name = "NotOne"}},
      .transitions = {{.from = "Idle", .to = "Fast", .conditions = {C::Greater("Speed", 0.5f)}},
                      {.from = "Fast", .to = "Idle", .conditions = {C::Less("Speed", 0.1f)}},
                      {.from = "Idle", .to = "Two", .conditions = {C::Equals("Mode", 2)}},
                      {.from = "Two",
                       .to = "NotOne",
                       .conditions = {C::NotEqual("Mode", 2), C::NotEqual("Mode", 1)}}},
  });
  Animator* animator = Spawn(controller);
  struct Case {
    std::function<void(Animator&)> set;
    const char* expected;
  };
  // The order matters, since the same animator goes through all the cases and each starts in the
  // state the one before it left. Speed has to be back at 0 before Mode is tried, or Idle -> Fast
  // would compete with Idle -> Two.
  const Case cases[] = {
      {[](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},  // not above 0.5
      {[](Animator& a) { a.SetFloat("Speed", 0.6f); }, "Fast"},
      {[](Animator& a) { a.SetFloat("Speed", 0.1f); }, "Fast"},  // not below 0.1
      {[](Animator& a) { a.SetFloat("Speed", 0.0f); }, "Idle"},
      {[](Animator& a) { a.SetInteger("Mode", 2); }, "Two"},
      {[](Animator& a) { a.SetInteger("Mode", 1); }, "Two"},
      {[](Animator& a) { a.SetInteger("Mode", 3); }, "NotOne"},
  };
  for (const Case& c : cases) {
    c.set(*animator);
    // No transition here has a duration, so one frame shows the whole effect.
    Step();
    EXPECT_EQ(StateOf(*animator), c.expected) << "after speed " << animator->GetFloat("Speed")
                                              << ", mode " << animator->GetInteger("Mode");
  }
}

// Playing the state that is already current neither restarts it nor enters it again; its time
// simply goes on. Code may therefore call Play every frame.
TEST_F(AnimatorTest, PlayOfTheCurrentStateKeepsItRunning) {
  Animator* animator = SpawnFighter();
  Step(10);
  const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  animator->Play("Idle");
  Step();
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before + 0.02f, 1e-4f);

  animator->Play("Attack");
  EXPECT_EQ(StateOf(*animator), "Idle");  // takes effect in the animation step
  Step();
  EXPECT_EQ(StateOf(*animator), "Attack");
  // A state started by Play gets the time of the frame that starts it, 0.02 s of 0.4 s or 0.05.
  // One entered by a transition stands at 0 after that frame.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f, 1e-4f);
  animator->Play("Attack");
  Step();
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
  EXPECT_EQ(Entries("attack.Enter Attack fighter 0"), 1u);
}

// The failed call must not disturb Idle's clock: three frames and one more give 0.08.
TEST_F(AnimatorTest, PlayingAnUnknownStateIsLoggedOnceAndKeepsTheCurrentOne) {
  Animator* animator = SpawnFighter();
  Step(3);
  animator->Play("Dance");
  animator->Play("Dance");
  Step();
  EXPECT_EQ(StateOf(*animator), "Idle");
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.08f, 1e-4f);
  EXPECT_EQ(log.Count("no state 'Dance'"), 1u);
}

// A parameter of the wrong type is treated like a missing one: the setter changes nothing and the
// getter returns 0. Every call is made twice to show that the second is silent.
TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOncePerNameAndChangeNothing) {
  Animator* animator = SpawnFighter();
  struct Case {
    const char* what;
    std::function<void(Animator&)> call;
    const char* logged;
  };
  const Case cases[] = {
      {"SetBool unknown", [](Animator& a) { a.SetBool("Run", true); }, "no bool parameter 'Run'"},
      {"GetFloat unknown", [](Animator& a) { EXPECT_EQ(a.GetFloat("Turn"), 0.0f); },
       "no float parameter 'Turn'"},
      {"SetTrigger unknown", [](Animator& a) { a.SetTrigger("Kick"); },
       "no trigger parameter 'Kick'"},
      {"SetInteger on a bool", [](Animator& a) { a.SetInteger("Walk", 1); },
       "no int parameter 'Walk'"},
      {"SetFloat on an int", [](Animator& a) { a.SetFloat("Variant", 5.0f); },
       "no float parameter 'Variant'"},
  };
  // All cases share one animator and a name is logged once, so a new case needs a name that no
  // earlier one has used.
  for (const Case& c : cases) {
    log.Clear();
    c.call(*animator);
    c.call(*animator);
    EXPECT_EQ(log.Count(c.logged), 1u) << c.what;
  }
  // Gives a value that slipped through the chance to act: had SetInteger touched Walk, the fighter
  // would have left Idle.
  Step(2);
  EXPECT_EQ(StateOf(*animator), "Idle");
  EXPECT_FALSE(animator->GetBool("Walk"));
  EXPECT_EQ(animator->GetInteger("Variant"), 2);
}

// A NaN target and a NaN damping time each cost the whole call, even though the last one's target
// of 1.0 is sound. Both are logged and Speed keeps 0.25, a value a float holds exactly, so it can
// be compared for equality.
TEST_F(AnimatorTest, NotANumberIsLoggedAndIgnored) {
  Animator* animator = SpawnFighter();
  animator->SetFloat("Speed", 0.25f);
  animator->SetFloat("Speed", std::nanf(""));
  animator->SetFloat("Speed", 1.0f, std::nanf(""), 0.02f);
  EXPECT_EQ(animator->GetFloat("Speed"), 0.25f);
  EXPECT_EQ(log.Count("is not a number"), 2u);
  // The public speed field can be given anything, so it is checked when the animator steps: NaN
  // becomes 1 and the frame advances Idle by its normal 0.02.
  animator->speed = std::nanf("");
  Step();
  EXPECT_EQ(animator->speed, 1.0f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.02f, 1e-5f);
}

// The frame that takes the transition starts the blend at weight 0. Five more make 0.1 s of 0.2 s,
// so both clips weigh 0.5, and another five finish it.
TEST_F(AnimatorTest, ABlendPlaysTwoClipsForItsDuration) {
  auto definition = FighterDefinition();
  definition.transitions[0].duration = 0.2f;  // Idle -> Walk
  Animator* animator = Spawn(AnimatorController::Create(std::move(definition)));
  Step();
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0).size(), 1u);
  animator->SetBool("Walk", true);
  Step();  // the transition starts
  Step(5);
  ASSERT_TRUE(animator->IsInTransition(0));
  const auto clips = animator->GetCurrentAnimatorClipInfo(0);
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_TRUE(clips[0].clip == Name("Idle"));
  EXPECT_TRUE(clips[1].clip == Name("Walk"));
  EXPECT_NEAR(clips[0].weight + clips[1].weight, 1.0f, 1e-5f);
  EXPECT_NEAR(clips[1].weight, 0.5f, 1e-3f);
  EXPECT_EQ(StateOf(*animator), "Idle");  // the state being left, until the blend ends
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Walk"));

  // The pose names the two states from the other side: its state is the one being entered, while
  // GetCurrentAnimatorStateInfo still reports the one being left. Walk began at 0 with the blend,
  // so 0.1 s of its 0.5 s clip have played.
  const AnimatorPose pose = animator->Pose();
  EXPECT_TRUE(pose.state == Name("Walk"));
  EXPECT_TRUE(pose.previousState == Name("Idle"));
  EXPECT_NEAR(pose.previousWeight, 0.5f, 1e-3f);
  EXPECT_NEAR(pose.normalizedTime, 0.1f / 0.5f, 1e-3f);

  Step(5);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(StateOf(*animator), "Walk");
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfoCount(0), 1);
  EXPECT_EQ(animator->Pose().previousWeight, 0.0f);
}

// Playing the target lets the blend run on. Playing the state being left cancels the blend: Walk
// gets its exit and Idle continues without a new entry. A third state ends the blend and leaves
// Walk before it is entered itself. Idle has no recorder, so its own exit does not show in the
// lists.
TEST_F(AnimatorTest, PlayDuringABlend) {
  struct Case {
    Name play;
    bool stillBlending;
    const char* state;
    std::vector<std::string> calls;  // after the blend began
  };
  const Case cases[] = {
      {"Walk", true, "Idle", {}},  // already the state blended toward
      {"Idle", false, "Idle", {"walk.Exit Walk fighter 0"}},
      {"Attack", false, "Attack", {"walk.Exit Walk fighter 0", "attack.Enter Attack fighter 0"}},
  };
  auto definition = FighterDefinition();
  definition.transitions[0].duration = 0.2f;  // Idle -> Walk
  auto controller = AnimatorController::Create(std::move(definition));
  for (const Case& c : cases) {
    Animator* animator = Spawn(controller);
    animator->SetBool("Walk", true);
    // The first frame starts the blend and two more bring it to 0.04 s of 0.2 s, so Play arrives
    // well before its end.
    Step(3);
    ASSERT_TRUE(animator->IsInTransition(0));
    // Needed for the case that plays Idle: with Walk still set, Idle's transition would be free to
    // start the blend all over again.
    animator->SetBool("Walk", false);  // a blend under way is not checked again
    const float idleTime = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The blend's start has already written the Awake entries and Walk's entry, which are not part
    // of the expected calls.
    journal.clear();
    animator->Play(c.play);
    Step();
    EXPECT_EQ(animator->IsInTransition(0), c.stillBlending) << c.play.text();
    EXPECT_EQ(StateOf(*animator), c.state) << c.play.text();
    EXPECT_EQ(journal, c.calls) << c.play.text();
    if (c.play == Name("Idle")) {
      EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, idleTime + 0.02f, 1e-4f);
    }
    // The next case spawns another object with the same name, and its journal must not mix with
    // this one's.
    DestroyImmediate(animator->gameObject());
  }
}

// State time keeps counting passes, while the pose wants a place in the clip: 1.2 becomes 0.2 for
// a looping state. Play's own frame counts, so 15 frames give Attack 0.3 s of 0.4 s, or 0.75.
TEST_F(AnimatorTest, PoseStaysWithinOnePassOfTheClip) {
  Animator* animator = SpawnFighter();
  Step(60);  // 1.2 passes of the looping idle
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.2f, 1e-3f);
  EXPECT_NEAR(animator->Pose().normalizedTime, 0.2f, 1e-3f);
  animator->Play("Attack");
  Step(15);  // 0.3 s of a 0.4 s one-shot: still playing
  EXPECT_TRUE(animator->Pose().state == Name("Attack"));
  EXPECT_NEAR(animator->Pose().normalizedTime, 0.75f, 1e-3f);
}

// No frame is stepped here. Each damped SetFloat moves the value itself, by the time step it is
// given, so the caller has to repeat it every frame. The value may differ from the exact curve by
// 0.03 but must never fall back or overshoot the target.
TEST_F(AnimatorTest, DampedFloatFollowsACriticallyDampedSpring) {
  Animator* animator = SpawnFighter();
  // x(t) = 1 - (1 + 2t/T) e^(-2t/T) for a spring of time T pulled from 0 to 1.
  const auto spring = [](float t, float dampTime) {
    // On the first frame t is 0.02 and T is 0.1, so w is 0.4 and the curve gives 1 - 1.4 * e^-0.4,
    // about 0.06. By frame 50 w is 20 and the rest is negligible.
    const float w = 2.0f * t / dampTime;
    return 1.0f - (1.0f + w) * std::exp(-w);
  };
  float previous = 0;
  for (int frame = 1; frame <= 50; ++frame) {
    animator->SetFloat("Speed", 1.0f, 0.1f, 0.02f);
    const float value = animator->GetFloat("Speed");
    EXPECT_NEAR(value, spring(0.02f * frame, 0.1f), 0.03f) << "frame " << frame;
    EXPECT_GE(value, previous);
    EXPECT_LE(value, 1.0f);
    previous = value;
  }
  EXPECT_NEAR(previous, 1.0f, 1e-3f);
  animator->SetFloat("Speed", 0.0f, 0.0f, 0.02f);  // no damping: at once
  EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
}

// At speed 2 ten frames count as 0.4 s. The state reports the time it really takes, 1 s / 2, while
// the clip info keeps the clip's own length.
TEST_F(AnimatorTest, SpeedScalesStateTimeAndLength) {
  Animator* animator = SpawnFighter();
  animator->speed = 2.0f;
  Step(10);
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_NEAR(info.normalizedTime, 0.4f, 1e-4f);
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].length, 1.0f);
}

TEST_F(AnimatorTest, NothingMovesAtTimeScaleZero) {
  Animator* animator = SpawnFighter();
  animator->SetBool("Walk", true);
  // Walk is entered on the first of these frames and plays for 0.38 s, so the time held below is
  // not 0 and a Footstep has already been recorded.
  Step(20);
  const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  const std::size_t footsteps = Entries("r.Footstep");
  // With no time passing, the animator does not even test its transitions: Walk stays although its
  // bool is now off. The parameter is kept, and the first frame after time runs again acts on it.
  Time::SetTimeScale(0);
  animator->SetBool("Walk", false);
  Step(50);
  EXPECT_EQ(StateOf(*animator), "Walk");
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
  EXPECT_EQ(Entries("r.Footstep"), footsteps);
  Time::SetTimeScale(1);
  Step();
  EXPECT_EQ(StateOf(*animator), "Idle");
}

// Disabling the component pauses it: state and time stay as they were and parameters can still be
// set, to be acted on by the first frame after enabling. Deactivating the whole object, tested
// next, resets it instead.
TEST_F(AnimatorTest, ADisabledAnimatorPausesAndResumesWhereItWas) {
  Animator* animator = SpawnFighter();
  Step(10);
  animator->SetEnabled(false);
  animator->SetBool("Walk", true);
  Step(10);
  EXPECT_EQ(StateOf(*animator), "Idle");
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
  animator->SetEnabled(true);
  Step();
  EXPECT_EQ(StateOf(*animator), "Walk");
}

TEST_F(AnimatorTest, AReactivatedObjectStartsFromTheDefaultStateWithDefaultParameters) {
  Animator* animator = SpawnFighter();
  animator->SetBool("Walk", true);
  animator->SetInteger("Variant", 9);
  Step(5);
  ASSERT_EQ(StateOf(*animator), "Walk");
  animator->gameObject()->SetActive(false);
  // No step lies between, so the reset of state, time and parameters belongs to the deactivation
  // itself, not to the next activation. That is why a value set while the object is inactive
  // survives.
  EXPECT_EQ(StateOf(*animator), "Idle");
  EXPECT_FALSE(animator->GetBool("Walk"));
  EXPECT_EQ(animator->GetInteger("Variant"), 2);
  animator->SetBool("Walk", true);  // set while inactive: kept for the next activation
  animator->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(StateOf(*animator), "Walk");
  // One entry for each activation: the reset went back to Idle, so Walk had to be entered anew.
  EXPECT_EQ(Entries("walk.Enter Walk fighter 0"), 2u);
}

// Within one frame the animator steps after the scripts' Update and before their LateUpdate. What
// Update decides is therefore already visible to code that follows the animation, without a
// frame's delay.
TEST_F(AnimatorTest, ParametersSetInUpdateTakeEffectBeforeLateUpdate) {
  struct Driver : Script {
    Ref<Animator> animator;
    std::string seenInLate;
    void Update() override { animator->SetBool("Walk", true); }
    void LateUpdate() override { seenInLate = animator->GetCurrentAnimatorStateInfo(0).name.str(); }
  };
  Animator* animator = SpawnFighter();
  auto* driver = animator->gameObject()->AddComponent<Driver>();
  driver->animator = animator;
  Step();
  EXPECT_EQ(driver->seenInLate, "Walk");
}

// The controller is shared, but state, parameters and behaviour instances belong to each animator:
// setting Walk on the copy must leave the original in Idle.
TEST_F(AnimatorTest, CopiesShareTheControllerAndPlayOnTheirOwn) {
  Animator* original = SpawnFighter("original");
  Step(10);
  GameObject* copy = Instantiate(original->gameObject(), Vector3{}, Quaternion::identity());
  // The recorders read the object's name when they are called, so renaming it now is enough to
  // tell the two apart in the journal.
  copy->name = "copy";
  auto* copied = copy->GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Controller(), original->Controller());
  EXPECT_NE(copied->GetBehaviour<StateRecorder>(), original->GetBehaviour<StateRecorder>());
  copied->SetBool("Walk", true);
  Step();
  EXPECT_EQ(StateOf(*copied), "Walk");
  EXPECT_NEAR(copied->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-4f);
  EXPECT_EQ(StateOf(*original), "Idle");
  EXPECT_EQ(Entries("walk.Enter Walk copy 0"), 1u);
  EXPECT_EQ(Entries("walk.Enter Walk original 0"), 0u);
}

TEST_F(AnimatorTest, DestroyedAnimatorsLeaveTheSceneSystem) {
  Animator* a = SpawnFighter("a");
  SpawnFighter("b");
  Step();
  AnimatorSystem* system = scene().FindSystem<AnimatorSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->LiveCount(), 2u);
  Destroy(a->gameObject());
  // The count is read some frames after Destroy, so the test does not fix on which of them the
  // animator leaves the system.
  Step(3);
  EXPECT_EQ(system->LiveCount(), 1u);
}

// Layers above 0 give empty results. The two calls ask for different layers and still produce one
// log line between them.
TEST_F(AnimatorTest, OnlyTheBaseLayerAnswers) {
  Animator* animator = SpawnFighter();
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).name.empty());
  EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(2).empty());
  EXPECT_EQ(log.Count("has only the base layer 0"), 1u);
}

// Every call is accepted and ignored. Just the first one is logged, which is why the message names
// the parameter Walk and not Speed or the state Idle, and the three frames add no line of their
// own.
TEST_F(AnimatorTest, WithoutAControllerNothingPlaysAndTheFirstUseIsLogged) {
  GameObject* go = scene().CreateGameObject("bare");
  auto* animator = go->AddComponent<Animator>();
  animator->SetBool("Walk", true);
  animator->SetFloat("Speed", 1);
  animator->Play("Idle");
  Step(3);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).name.empty());
  EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(0).empty());
  EXPECT_EQ(log.Count("has no controller"), 1u);
  EXPECT_TRUE(log.Contains("Animator on 'bare' has no controller; parameter 'Walk' ignored"));
}

}  // namespace
}  // namespace iron::animtest

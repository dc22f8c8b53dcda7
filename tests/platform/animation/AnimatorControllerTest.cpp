// Controller data as a builder writes it: what is resolved, and what a bad entry gets (a log
// line naming it, the entry left out or repaired, the rest of the controller working).
#include <gtest/gtest.h>

#include <functional>

#include "AnimatorFixture.h"

namespace iron::animtest {
namespace {

// One way to spoil a controller: a short description that also names the test, the edit made to a
// fresh fighter definition, and the piece of the log message expected from it.
struct BadData {
  const char* what;
  std::function<void(AnimatorController::Definition&)> spoil;
  const char* logged;
};

class BadControllerDataTest : public AnimatorTest, public ::testing::WithParamInterface<BadData> {};

// Whatever was spoilt, the fighter still walks when told to.
TEST_P(BadControllerDataTest, IsLoggedAndTheRestStillWorks) {
  AnimatorController::Definition definition = FighterDefinition();
  GetParam().spoil(definition);
  Animator* animator = Spawn(AnimatorController::Create(std::move(definition)));
  // Read before any frame is stepped, so the complaint has to come while the controller is made or
  // attached, and exactly once.
  EXPECT_EQ(log.Count(GetParam().logged), 1u) << GetParam().what;
  animator->SetBool("Walk", true);
  // A single frame is enough because Idle -> Walk has no duration. This also checks the repair of
  // a negative one: replaced by 0, it must switch at once.
  Step();
  EXPECT_EQ(StateOf(*animator), "Walk");
}

using Definition = AnimatorController::Definition;

// The edits reach into the fighter by position: states[0] is Idle, states[1] is Walk and
// transitions[0] is Idle -> Walk. Reordering FighterDefinition means changing them too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerDataTest,
    ::testing::Values(
        BadData{"transition to an unknown state",
                [](Definition& d) {
                  // The exit time makes the entry complete apart from its target, so the unknown
                  // state is the only thing to complain about.
                  d.transitions.push_back({.from = "Idle", .to = "Fly", .exitTime = 1.0f});
                },
                "transition Idle -> Fly names a state that does not exist"},
        BadData{"condition on an unknown parameter",
                [](Definition& d) {
                  // Placed ahead of Idle -> Walk, so that an unknown parameter wrongly taken as a
                  // met condition could send the fighter to Attack and fail the final check.
                  d.transitions.insert(
                      d.transitions.begin(),
                      {.from = "Idle", .to = "Attack", .conditions = {C::If("Jump")}});
                },
                "condition on 'Jump' names no parameter"},
        BadData{"a float tested as a bool",
                [](Definition& d) {
                  // Speed starts at 0, which would pass as "not set" if a float were read as a
                  // bool. The transition has to be dropped for its type, not just happen to be
                  // unmet.
                  d.transitions.insert(
                      d.transitions.begin(),
                      {.from = "Idle", .to = "Attack", .conditions = {C::IfNot("Speed")}});
                },
                "condition on 'Speed' names no parameter of a type it can test"},
        BadData{"neither condition nor exit time",
                [](Definition& d) {
                  // With nothing to wait for, such a transition would leave Idle on the first
                  // frame if it were kept.
                  d.transitions.insert(d.transitions.begin(), {.from = "Idle", .to = "Attack"});
                },
                "has neither a condition nor an exit time"},
        BadData{"a state defined twice",
                [](Definition& d) { d.states.push_back({.name = "Walk", .length = 9}); },
                "state 'Walk' is defined twice"},
        BadData{"a parameter defined twice",
                [](Definition& d) { d.parameters.push_back(P::Float("Walk")); },
                "parameter 'Walk' is defined twice"},
        BadData{"a clip length of zero", [](Definition& d) { d.states[0].length = 0; },
                "state 'Idle' needs a clip length above 0"},
        BadData{"an unknown default state", [](Definition& d) { d.defaultState = "Sleep"; },
                "default state 'Sleep' does not exist; 'Idle' is used"},
        BadData{"an event outside the clip",
                [](Definition& d) {
                  // Event times are fractions of the clip, so 1.5 can never be reached within a
                  // pass. Walk's own event at 0.5 stays beside it.
                  d.states[1].events.push_back({1.5f, "Footstep"});
                },
                "event Footstep of state 'Walk' lies outside the clip"},
        BadData{"a negative duration", [](Definition& d) { d.transitions[0].duration = -1; },
                "has a duration below 0 or not a number; 0 is used"}),
    [](const ::testing::TestParamInfo<BadData>& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      // The result must be unique among the cases, for gtest rejects duplicate parameter names.
      return name;
    });

// Indices follow the order of the definition: states Idle 0, Walk 1, Attack 2, and parameters Walk
// 0, Attack 1, Speed 2. A name that is not there gives -1.
TEST_F(AnimatorTest, ControllerResolvesNamesToIndicesOnce) {
  auto controller = AnimatorController::Create(FighterDefinition());
  EXPECT_EQ(controller->StateIndex("Attack"), 2);
  EXPECT_EQ(controller->StateIndex("Fly"), -1);
  EXPECT_EQ(controller->ParameterIndex("Speed"), 2);
  EXPECT_EQ(controller->DefaultState(), 0);
  ASSERT_EQ(controller->AnyStateTransitions().size(), 1u);
  // The any-state list holds positions in Transitions(), not transitions, hence the second lookup.
  // The 1 expected in triggers is the index of the parameter Attack, while the 2 in its target is
  // the state of the same name.
  const auto& any =
      controller->Transitions()[static_cast<std::size_t>(controller->AnyStateTransitions()[0])];
  EXPECT_EQ(any.to, 2);
  EXPECT_EQ(any.triggers, std::vector<int>{1});
}

TEST_F(AnimatorTest, AControllerWithoutStatesPlaysNothing) {
  Animator* animator = Spawn(AnimatorController::Create({.name = "Empty"}));
  Step(2);
  EXPECT_EQ(log.Count("'Empty': has no states"), 1u);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).name.empty());
}

// Checked without a step: the start state is in place as soon as the controller is set.
TEST_F(AnimatorTest, TheNamedDefaultStateIsWhereAnimatorsStart) {
  auto definition = FighterDefinition();
  definition.defaultState = "Walk";
  Animator* animator = Spawn(AnimatorController::Create(std::move(definition)));
  EXPECT_EQ(StateOf(*animator), "Walk");
}

TEST_F(AnimatorTest, TheFrameHashesNoNames) {
  auto controller = AnimatorController::Create(FighterDefinition());
  Animator* animator = Spawn(controller);
  Step();
  // Taken after one frame, so hashing done by the set-up or the first step is not counted against
  // the frames that follow.
  const std::uint64_t before = Name::RuntimeHashCount();
  for (int frame = 0; frame < 60; ++frame) {
    animator->SetBool("Walk", frame < 30);
    animator->SetFloat("Speed", 1.0f, 0.1f, 0.02f);
    if (frame == 30) animator->SetTrigger("Attack");
    if (frame == 55) animator->Play("Walk");
    // Jump is no state of the fighter, so a comparison that fails must also get by without
    // hashing.
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    Step();
  }
  EXPECT_EQ(Name::RuntimeHashCount(), before);
  // Guards against an idle loop that would pass for the wrong reason. Walk runs from frame 0 and
  // reaches its Footstep 0.25 s later, and the Attack triggered at frame 30 reaches its Hit after
  // 0.2 s, so both events were dispatched while the count stood still.
  EXPECT_GT(Entries("r.Footstep"), 0u);
  EXPECT_EQ(Entries("r.Hit 7"), 1u);
}

}  // namespace
}  // namespace iron::animtest

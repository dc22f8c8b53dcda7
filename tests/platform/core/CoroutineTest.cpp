// Timed sequences and scheduled calls: waits in game and real time, stopping, deactivation,
// nesting and calls by name.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Scene.h"
#include "support/EngineFixture.h"
#include "platform/core/Script.h"

namespace iron {
namespace {

// Its sequences leave a trace for the tests to read: steps keeps the order of events, and ticks
// counts both the rounds of Forever and the scheduled calls to Tick.
class Sequencer : public Script {
 public:
  std::vector<std::string> steps;
  int ticks = 0;

  Coroutine Waits(float seconds) {
    steps.push_back("begin");
    co_await WaitForSeconds{seconds};
    steps.push_back("after-seconds");
  }
  Coroutine Realtime(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    steps.push_back("after-realtime");
  }
  // Counts before it waits, so the start itself gives the first tick and each later frame adds
  // one.
  Coroutine Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  // Counts into a place that outlives the script, so a resume after its end would show.
  Coroutine CountInto(int* count) {
    for (;;) {
      ++*count;
      co_await NextFrame{};
    }
  }
  Coroutine Inner() {
    steps.push_back("inner-begin");
    co_await NextFrame{};
    steps.push_back("inner-end");
  }
  Coroutine Outer() {
    steps.push_back("outer-begin");
    co_await Inner();
    steps.push_back("outer-end");
  }
  // Takes a pointer so that the test can change the flag while the sequence waits; the flag must
  // outlive the wait.
  Coroutine UntilFlag(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    steps.push_back("flag");
  }
  Coroutine Fixed() {
    co_await WaitForFixedUpdate{};
    // Notes whether the resume really came inside a fixed step, not merely that it came.
    steps.push_back(Time::InFixedStep() ? "fixed" : "not-fixed");
  }
  Coroutine Throws() {
    // The wait moves the throw out of StartCoroutine and into a later resume, where the frame loop
    // has to deal with it.
    co_await NextFrame{};
    throw std::runtime_error("sequence failed");
  }

  void Tick() { ++ticks; }
  void Hit(float amount) { steps.push_back("hit " + std::to_string(static_cast<int>(amount))); }
  // Calls by name are looked up here, so a method must be listed to be reached by Invoke. The
  // table is built once and shared by all instances.
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&Sequencer::Tick>("Tick"),
                                    Method<&Sequencer::Hit>("Hit")}};
    return table;
  }
};

class CoroutineTest : public testing::EngineTest {
 protected:
  Sequencer* MakeSequencer() { return scene().CreateGameObject("seq")->AddComponent<Sequencer>(); }
};

TEST_F(CoroutineTest, RunsAtOnceToTheFirstWaitThenResumesAfterGameTime) {
  Sequencer* s = MakeSequencer();
  s->StartCoroutine(s->Waits(0.1f));
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));
  Step(4);  // 0.08 s
  EXPECT_EQ(s->steps.size(), 1u);
  // The fifth frame of 0.02 s brings game time to the 0.1 s asked for.
  Step(1);
  EXPECT_EQ(s->steps.back(), "after-seconds");
  EXPECT_EQ(s->RunningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeWaits) {
  Sequencer* s = MakeSequencer();
  s->StartCoroutine(s->Waits(0.05f));
  s->StartCoroutine(s->Realtime(0.05f));
  // Ten frames add 0.2 s of real time and no game time, so only the real-time wait of 0.05 s ends.
  // Once the scale is back, three frames give 0.06 s and end the other.
  Time::SetTimeScale(0);
  Step(10);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin", "after-realtime"}));
  Time::SetTimeScale(1);
  Step(3);
  EXPECT_EQ(s->steps.back(), "after-seconds");
}

TEST_F(CoroutineTest, StopAllCoroutinesEndsThemAtOnce) {
  Sequencer* s = MakeSequencer();
  s->StartCoroutine(s->Forever());
  Step(3);
  const int ticks = s->ticks;
  s->StopAllCoroutines();
  Step(3);
  EXPECT_EQ(s->ticks, ticks);
}

TEST_F(CoroutineTest, StopCoroutineEndsOnlyThatOne) {
  Sequencer* s = MakeSequencer();
  CoroutineHandle forever = s->StartCoroutine(s->Forever());
  s->StartCoroutine(s->Waits(0.04f));
  // Stopped before any frame has passed, so the one tick is from the start. The other sequence
  // still finishes its 0.04 s wait.
  s->StopCoroutine(forever);
  Step(3);
  EXPECT_EQ(s->ticks, 1);
  EXPECT_EQ(s->steps.back(), "after-seconds");
}

TEST_F(CoroutineTest, DeactivationEndsSequencesAndDisablingDoesNot) {
  Sequencer* s = MakeSequencer();
  s->StartCoroutine(s->Forever());
  // A disabled script's sequences keep running: one tick at the start and two frames make 3.
  s->SetEnabled(false);
  Step(2);
  EXPECT_EQ(s->ticks, 3);
  // Turning the object off ends the sequence for good; turning it on again does not bring it back,
  // so ticks stays at 3.
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  Step(2);
  EXPECT_EQ(s->ticks, 3);
  EXPECT_EQ(s->RunningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, CannotStartOnAnInactiveObject) {
  Sequencer* s = MakeSequencer();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->StartCoroutine(s->Forever()));
  EXPECT_TRUE(log.Contains("not started: the object is inactive"));
}

TEST_F(CoroutineTest, NestedSequenceRunsToItsEndBeforeTheOuterGoesOn) {
  Sequencer* s = MakeSequencer();
  s->StartCoroutine(s->Outer());
  EXPECT_EQ(s->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
  // Inner's end and Outer's next step fall in the same frame: returning from a nested sequence
  // costs no extra wait.
  Step();
  EXPECT_EQ(s->steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end",
                                                "outer-end"}));
}

// Ended sequences hand their room to the next ones: sequences started into that room, side
// by side with older ones, each keep their own place and count.
TEST_F(CoroutineTest, SequencesStartedIntoEndedOnesRoomKeepTheirOwnState) {
  Sequencer* s = MakeSequencer();
  int counts[6] = {};
  CoroutineHandle running[6];
  // Each count is 1 at the start and 2 after the step. The first two then stop, the third gains
  // two more for 4, and the three started later reach 1 + 2 = 3.
  for (int i = 0; i < 3; ++i) running[i] = s->StartCoroutine(s->CountInto(&counts[i]));
  Step();
  s->StopCoroutine(running[0]);
  s->StopCoroutine(running[1]);
  for (int i = 3; i < 6; ++i) running[i] = s->StartCoroutine(s->CountInto(&counts[i]));
  s->StartCoroutine(s->Outer());
  Step(2);
  EXPECT_EQ(counts[0], 2) << "stopped after its second count";
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[2], 4);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(counts[i], 3) << i;
  EXPECT_EQ(s->steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end",
                                                "outer-end"}));
}

TEST_F(CoroutineTest, WaitUntilAndFixedStepWaits) {
  Sequencer* s = MakeSequencer();
  bool flag = false;
  s->StartCoroutine(s->UntilFlag(&flag));
  s->StartCoroutine(s->Fixed());
  // The flag is still false, so only the fixed-step wait can end in these frames.
  Step(2);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"fixed"}));
  flag = true;
  Step();
  EXPECT_EQ(s->steps.back(), "flag");
}

TEST_F(CoroutineTest, FailingSequenceIsLoggedAndEnds) {
  Sequencer* s = MakeSequencer();
  s->StartCoroutine(s->Throws());
  // The exception must not leave Step: it is logged, and the sequence is taken off the running
  // count.
  Step(2);
  EXPECT_TRUE(log.Contains("sequence failed"));
  EXPECT_EQ(s->RunningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, DestroyedOwnerNeverResumes) {
  Sequencer* s = MakeSequencer();
  int count = 0;
  s->StartCoroutine(s->CountInto(&count));
  Step(2);
  ASSERT_EQ(count, 3) << "once at the start, then once a frame";
  Destroy(s->gameObject());
  Step(3);  // under the address sanitizer, a resumed dead frame would also be caught here
  EXPECT_EQ(count, 4) << "the frame of the Destroy still runs it; none after";
}

TEST_F(CoroutineTest, InvokeAndInvokeRepeatingFireInGameTime) {
  Sequencer* s = MakeSequencer();
  s->Invoke("Tick", 0.1f);
  EXPECT_TRUE(s->IsInvoking("Tick"));
  // Four frames are 0.08 s, short of the 0.1 s delay; the fifth makes the call, after which the
  // name is no longer pending.
  Step(4);
  EXPECT_EQ(s->ticks, 0);
  Step(1);
  EXPECT_EQ(s->ticks, 1);
  EXPECT_FALSE(s->IsInvoking("Tick"));

  s->InvokeRepeating("Tick", 0.0f, 0.1f);
  Step();
  EXPECT_EQ(s->ticks, 2) << "a repeat with no delay fires in the next frame";
  // Repeats keep to the time of the call: the k-th is due k tenths (5k frames) after it.
  int frames = 1;
  // In the first round three steps lead from frame 1 to frame 4, where nothing new has fired, and
  // one more reaches frame 5, where the call comes. Later rounds take four steps and one. Checking
  // both sides of each due time would show even one frame of drift.
  for (int tenth = 1; tenth <= 10; ++tenth) {
    Step(5 * tenth - 1 - frames);
    // Already counts the single Step below, so the next round starts from the right frame.
    frames = 5 * tenth;
    EXPECT_EQ(s->ticks, 1 + tenth) << "not yet at " << tenth << " tenths";
    Step();
    EXPECT_EQ(s->ticks, 2 + tenth) << "fired at " << tenth << " tenths of a second";
  }
  s->CancelInvoke("Tick");
  const int ticks = s->ticks;
  // Ten frames are 0.2 s, long enough for two more calls had the repeat not been cancelled.
  Step(10);
  EXPECT_EQ(s->ticks, ticks);
}

TEST_F(CoroutineTest, RepeatingCallCatchesUpThroughALongFrame) {
  Sequencer* s = MakeSequencer();
  s->InvokeRepeating("Tick", 1.0f, 1.0f);
  Step(1, 0.333f);
  // The calls come at 1.332, 2.331 and 3.33 s. Were each due time set a second after the last
  // actual call, the second would slip to 2.664 s and the third past the end, leaving 2.
  Step(9, 0.333f);  // 3.33 s of game time: due at 1, 2 and 3
  EXPECT_EQ(s->ticks, 3);
}

TEST_F(CoroutineTest, ScheduledCallsWaitWhileTheObjectIsInactive) {
  Sequencer* s = MakeSequencer();
  s->Invoke("Tick", 0.04f);
  s->gameObject()->SetActive(false);
  // Five frames pass the 0.04 s delay, yet the call is held and not lost. It comes in the first
  // frame after the object is active again, whereas a sequence would have been ended.
  Step(5);
  EXPECT_EQ(s->ticks, 0);
  s->gameObject()->SetActive(true);
  Step(1);
  EXPECT_EQ(s->ticks, 1);
}

TEST_F(CoroutineTest, UnknownScheduledMethodIsLogged) {
  Sequencer* s = MakeSequencer();
  // The name is checked at the time of the call: the message comes without a single step, and
  // nothing is left pending.
  s->Invoke("NoSuchMethod", 0.1f);
  EXPECT_TRUE(log.Contains("Trying to Invoke method: "));
  EXPECT_TRUE(log.Contains("NoSuchMethod couldn't be called."));
  EXPECT_FALSE(s->IsInvoking("NoSuchMethod"));
}

}  // namespace
}  // namespace iron

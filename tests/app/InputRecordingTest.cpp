// The recording file: every kind of event comes back as it went in, and a file that is damaged,
// hostile or not ours is refused with a reason, never half read.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <cctype>
#include <fstream>

#include "app/InputRecording.h"

namespace iron {
namespace {

// Writes a sample recording as text, reads it back, and then damages that text one piece at a
// time. Sample() gives a valid header and fourteen events; ToText() feeds Parse() for the round
// trip, and Damaged() swaps one piece to provoke one refusal. Write() and Read() do the same
// through a file, with the path added to the reason. The damaged cases search for exact pieces of
// the sample's text and name events by index, so a change to Sample() must be carried over to
// them.
InputRecording Sample() {
  InputRecording r;
  // Above 2147483647, so reading the seed as a signed 32-bit number would be noticed.
  r.seed = 4000000000u;
  r.scene = "GamePlay";
  r.level = 3;
  r.width = 1920;
  r.height = 1080;
  r.lookScale = {1.5f, -1.5f};
  r.startedAt = 1798000000;
  r.frames = 90;
  // Events are in frame order, several may share a frame, and the last falls on frame 90, the
  // final one allowed by frames. Values such as 0.1f and 0.333f show whether the text keeps enough
  // digits to give the same float back.
  r.events = {{1, InputEvent::Key(KeyCode::W, true)},
              {1, InputEvent::MouseMove({640.25f, 0.1f})},
              {2, InputEvent::MouseButton(1, true, {3, 4})},
              {2, InputEvent::MouseButton(1, false, {3, 4})},
              {5, InputEvent::MouseScroll({0, -1})},
              {6, InputEvent::TouchDown(2, {10, 20})},
              {7, InputEvent::TouchMove(2, {11, 21})},
              {8, InputEvent::TouchUp(2, {12, 22})},
              {8, InputEvent::TouchCancel(3)},
              {9, InputEvent::Pad(PadAxis::RightTrigger, 0.333f)},
              {9, InputEvent::Pad(PadButton::Start, true)},
              {10, InputEvent::Pad(PadButton::Start, false)},
              {11, InputEvent::LostFocus()},
              {90, InputEvent::Key(KeyCode::W, false)}};
  return r;
}

// Compares the same eight fields whatever the type, so fields that a kind of event doesn't use
// must also match after reading.
void ExpectSame(const InputEvent& a, const InputEvent& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.button, b.button);
  EXPECT_EQ(a.pointerId, b.pointerId);
  EXPECT_EQ(a.position, b.position);
  EXPECT_EQ(a.scroll, b.scroll);
  EXPECT_EQ(a.axis, b.axis);
  EXPECT_EQ(a.value, b.value);
}

TEST(InputRecordingTest, EveryKindOfEventComesBackExactly) {
  const InputRecording written = Sample();
  std::string error;
  const std::optional<InputRecording> read = InputRecording::Parse(written.ToText(), error);
  ASSERT_TRUE(read.has_value()) << error;
  // Sample() doesn't set game, so this is the version a recording carries by itself.
  EXPECT_EQ(read->game, kGameVersion);
  EXPECT_EQ(read->seed, written.seed);
  EXPECT_EQ(read->scene, "GamePlay");
  EXPECT_EQ(read->level, 3);
  EXPECT_EQ(read->width, 1920);
  EXPECT_EQ(read->height, 1080);
  EXPECT_EQ(read->lookScale, written.lookScale);
  EXPECT_EQ(read->startedAt, written.startedAt);
  EXPECT_EQ(read->frames, 90u);
  ASSERT_EQ(read->events.size(), written.events.size());
  for (std::size_t i = 0; i < written.events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read->events[i].frame, written.events[i].frame);
    ExpectSame(read->events[i].event, written.events[i].event);
  }
}

TEST(InputRecordingTest, TheFileReadsAsOneEventALine) {
  const std::string text = Sample().ToText();
  // rfind with position 0 can match only at the very start, so this asks whether the text begins
  // with the format line.
  EXPECT_EQ(text.rfind("{\n \"format\": \"ironshift input recording 1\",\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n  [1,\"KeyDown\",\"W\"],\n"), std::string::npos) << text;
  // Pad buttons are written under their key code's name, and Start is JoystickButton7.
  EXPECT_NE(text.find("\n  [9,\"PadButtonDown\",\"JoystickButton7\"],\n"), std::string::npos) << text;
}

// The sample's text with one piece replaced.
std::string Damaged(const std::string& from, const std::string& to) {
  std::string text = Sample().ToText();
  const std::size_t at = text.find(from);
  // If the sample no longer holds the piece, the returned text is no JSON. A case that expects
  // another reason then fails, instead of quietly testing an undamaged sample.
  if (at == std::string::npos) return "piece not found: " + from;
  return text.replace(at, from.size(), to);
}

// what describes the damage and also becomes the test's name, so it must be unique among the
// cases.
struct Corrupt {
  const char* what;
  std::string text;
  std::string reason;
};

class InputRecordingCorruptTest : public ::testing::TestWithParam<Corrupt> {};

TEST_P(InputRecordingCorruptTest, IsRefusedWithItsReason) {
  std::string error;
  EXPECT_FALSE(InputRecording::Parse(GetParam().text, error).has_value());
  // The whole message is compared, so rewording a reason in the parser means changing it here too.
  EXPECT_EQ(error, GetParam().reason);
}

// A later format gets the same answer as a file of another kind: no attempt is made to read it.
const std::string kNotOurs = "not an input recording (its \"format\" is not \"ironshift input recording 1\")";

// 4294967296 is 2^32, one more than an unsigned 32-bit seed can hold. Events are counted from 0,
// so the scroll on frame 5 is event 4; moved to frame 1, it would come after events of frame 2.
// Frames run from 1 to the header's frames, here 90, so both 0 and 91 are out of order. A frame
// number written as the string "1" is not accepted as a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputRecordingCorruptTest,
    ::testing::Values(
        Corrupt{"empty", "", "it is not readable JSON"},
        Corrupt{"cut short", Sample().ToText().substr(0, 200), "it is not readable JSON"},
        Corrupt{"binary", std::string("\x00\xff\x13", 3), "it is not readable JSON"},
        Corrupt{"a list", "[1, 2]", "it is not readable JSON"},
        Corrupt{"another file", "{\"Coins\": 10}", kNotOurs},
        Corrupt{"a later format", Damaged("recording 1", "recording 2"), kNotOurs},
        Corrupt{"seed too big", Damaged("\"seed\": 4000000000", "\"seed\": 4294967296"),
                "its \"seed\" is missing or out of range"},
        Corrupt{"negative level", Damaged("\"level\": 3", "\"level\": -3"), "its \"level\" is missing or out of range"},
        Corrupt{"no scene", Damaged("\"scene\": \"GamePlay\"", "\"scene\": \"\""),
                "its \"scene\" is missing or out of range"},
        Corrupt{"huge screen", Damaged("\"width\": 1920", "\"width\": 1e9"), "its \"width\" is missing or out of range"},
        Corrupt{"look not a pair", Damaged("\"look\": [", "\"look\": [2,"), "its \"look\" is missing or out of range"},
        Corrupt{"endless run", Damaged("\"frames\": 90", "\"frames\": 18446744073709551615"),
                "its \"frames\" is missing or out of range"},
        Corrupt{"no events", Damaged("\"events\"", "\"evens\""), "it has no \"events\" list"},
        Corrupt{"unknown type", Damaged("\"KeyDown\"", "\"KeyPress\""), "event 0 has an unknown type"},
        Corrupt{"unknown key", Damaged("\"KeyDown\",\"W\"", "\"KeyDown\",\"Hyper\""),
                "event 0 has bad values for KeyDown"},
        Corrupt{"pad button as key", Damaged("\"KeyDown\",\"W\"", "\"KeyDown\",\"JoystickButton1\""),
                "event 0 has bad values for KeyDown"},
        Corrupt{"missing value", Damaged("[1,\"MouseMove\",640.25,", "[1,\"MouseMove\","),
                "event 1 has bad values for MouseMove"},
        Corrupt{"far pointer", Damaged("640.25", "1e300"), "event 1 has bad values for MouseMove"},
        Corrupt{"mouse button 9", Damaged("[2,\"MouseButtonDown\",1,", "[2,\"MouseButtonDown\",9,"),
                "event 2 has bad values for MouseButtonDown"},
        Corrupt{"finger 1000", Damaged("[6,\"TouchDown\",2,", "[6,\"TouchDown\",1000,"),
                "event 5 has bad values for TouchDown"},
        Corrupt{"stick past 1", Damaged("\"RightTrigger\",", "\"RightTrigger\",7,"),
                "event 9 has bad values for PadAxis"},
        Corrupt{"no frame", Damaged("[1,\"KeyDown\"", "[\"1\",\"KeyDown\""), "event 0 has no frame number"},
        Corrupt{"not a list", Damaged("[1,\"KeyDown\",\"W\"]", "{}"), "event 0 is not [frame, type, ...]"},
        Corrupt{"frames backwards", Damaged("[5,\"MouseScroll\"", "[1,\"MouseScroll\""),
                "event 4 is out of frame order (frame 1)"},
        Corrupt{"past the end", Damaged("[90,\"KeyUp\"", "[91,\"KeyUp\""), "event 13 is out of frame order (frame 91)"},
        Corrupt{"frame zero", Damaged("[1,\"KeyDown\"", "[0,\"KeyDown\""), "event 0 is out of frame order (frame 0)"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "cut short"
      // becomes cut_short. The cast is needed because isalnum is undefined for negative char
      // values.
      std::string name;
      for (const char* c = info.param.what; *c != 0; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(InputRecordingTest, FilesAreWrittenWholeAndReadBackOrRefusedByPath) {
  // The process id keeps test programs that run at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("ironshift-rec-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(Sample().Write((dir / "run.json").string(), error)) << error;
  EXPECT_TRUE(InputRecording::Read((dir / "run.json").string(), error).has_value()) << error;

  EXPECT_FALSE(InputRecording::Read((dir / "none.json").string(), error).has_value());
  // Only the start is compared, as the text in the brackets gives the cause of the failure and
  // isn't fixed here.
  EXPECT_EQ(error.rfind("can't read " + (dir / "none.json").string() + " (", 0), 0u) << error;

  // A directory exists but isn't a file to read, so it is refused with a reason of its own.
  EXPECT_FALSE(InputRecording::Read(dir.string(), error).has_value());
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

  std::ofstream((dir / "bad.json").string()) << "{";
  EXPECT_FALSE(InputRecording::Read((dir / "bad.json").string(), error).has_value());
  // Read() puts the path in front of the reason that Parse() gives.
  EXPECT_EQ(error, (dir / "bad.json").string() + " is not a usable recording: it is not readable JSON");

  // A file too large is refused without being read into memory.
  std::filesystem::resize_file((dir / "bad.json"), InputRecording::kMaxFileBytes + 1);
  // The file is now one byte over the limit and its content is still bad. The error names the
  // size, which shows that the size is checked before the content is parsed.
  EXPECT_FALSE(InputRecording::Read((dir / "bad.json").string(), error).has_value());
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace iron

/*
 * Turns command-line arguments into run options, or into an error text that names the first
 * problem found. ParseRunOptions looks each argument up in a table of flags and a table of setters
 * that take a value, then applies the rules that depend on several options together. An error ends
 * the parsing and can leave the options partly filled, so the error must be checked before they
 * are used; warnings leave the run valid.
 */
#include "app/RunOptions.h"

#include <charconv>
#include <functional>
#include <map>

#include "scenes/GameScenes.h"
#include "scenes/PlayerCharacters.h"
#include "scenes/gameplay/GamePlayLevels.h"
#include "scenes/gameplay/GamePlayScene.h"

namespace iron {

namespace {

// Accepts a whole decimal number within lo and hi. Text such as "12x" fails because parsing stops
// before the end, and empty text or a number too large for long long fails through the error code.
// The output may already be written when the range test fails.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

// Taken from the level plans, so the accepted range, the help text and the error message follow
// the table when levels are added.
int LevelCount() { return static_cast<int>(GamePlayLevelPlans().size()); }

// What the parsed options cannot do together, or do only in part.
void CheckCombinations(ParseResult& result) {
  const RunOptions& o = result.options;
  // The checks run in this order and the first conflict returns, so a result carries one error at
  // most.
  if (o.headless && !o.screenshot.empty()) {
    result.error = "--screenshot needs the window; it can't be taken with --headless";
    return;
  }
  if (!o.replay.empty() && (!o.record.empty() || o.autoplay)) {
    result.error = "--replay plays a recorded run as it was; it can't be taken with --record or --autoplay";
    return;
  }
  // A level for a scene without a player character is reported as a warning and the run goes on.
  // An empty scene name stands for the default first scene.
  if (o.level && PlayerCharacters::ForScene(o.scene) == nullptr) {
    const std::string where = o.scene.empty() ? "the first scene" : "scene '" + o.scene + "'";
    result.warnings.push_back("--level " + std::to_string(*o.level) + " is only used when the run starts in a " +
                              "gameplay scene (" + JoinNames(PlayerCharacters::GameplayNames()) + "), not in " + where);
  }
}

}  // namespace

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  // The separator goes before each name but the first, so an empty list gives an empty string.
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::string RunUsage() {
  const std::string levels = "(1 to " + std::to_string(LevelCount()) + ") in a gameplay";
  return "usage: ironshift [options]\n"
         "  --headless            run without a window or sound, with a fixed frame step\n"
         "  --scene NAME          start in this scene (default: the first scene)\n"
         "  --level N             the level to play " + levels + " scene\n"
         "  --frames N            stop after N frames\n"
         "  --seed S              seed of the random generator (default 0): the same seed, level\n"
         "                        and input give the same run\n"
         "  --record FILE         write the run's input (keys, mouse, touches, pad) to FILE\n"
         "  --replay FILE         play a recorded run again, headless or in the window; it\n"
         "                        takes its scene, level and seed from the file\n"
         "  --data-dir DIR        where saved progress and settings are kept\n"
         "  --autoplay            a scripted player plays the level and prints the outcome\n"
         "  --screenshot FILE.png write a screenshot and exit (window mode)\n"
         "  --at-frame N          the frame the screenshot is taken at (default 60)\n"
         "  --fullscreen          fill the screen\n"
         "  --gles                draw through OpenGL ES 3.0, the phones' API\n"
         "  --width W --height H  window size (default 1280x720)\n"
         "  --fps-report          print frame times (p50, p99, max, per phase) when the run ends\n"
         "  --developer           show the makers' tools: the ads debugger, a day skip on the\n"
         "                        daily rewards and the pause menu's test buttons\n"
         "  --help                show this text\n"
         "scenes: " + JoinNames(GameSceneNames()) + "\n";
}

ParseResult ParseRunOptions(const std::vector<std::string>& args) {
  ParseResult result;
  RunOptions& o = result.options;
  using Setter = std::function<bool(const std::string&)>;
  // Builds a setter that range-checks a number and stores it in the field's own type. It keeps a
  // reference to the field, so the field must outlive the setter; here they are locals or members
  // of the result. A rejected value leaves the field untouched.
  auto intInto = [](auto& field, long long lo, long long hi) {
    return Setter([&field, lo, hi](const std::string& v) {
      long long n = 0;
      if (!ParseInt(v, lo, hi, n)) return false;
      field = static_cast<std::remove_reference_t<decltype(field)>>(n);
      return true;
    });
  };
  int level = 0, frames = 0;
  // These record that an option was given, whatever its value: "--frames 0" still counts as a
  // frame limit.
  bool hasLevel = false, hasFrames = false, fixedByReplay = false;
  // Wraps the setters of options that a replay file decides itself, noting that one was used. The
  // inner setter is copied, since the one passed in is often a temporary.
  const auto replayFixes = [&](const Setter& set) {
    return Setter([&fixedByReplay, set](const std::string& v) {
      fixedByReplay = true;
      return set(v);
    });
  };
  // A setter returns false to reject its value. The text options refuse an empty value, so an
  // empty field later on means the option was not given.
  const std::map<std::string, Setter> withValue = {
      {"--scene", replayFixes([&](const std::string& v) { o.scene = v; return !v.empty(); })},
      {"--level", replayFixes([&](const std::string& v) { hasLevel = true; return intInto(level, 1, LevelCount())(v); })},
      {"--frames", [&](const std::string& v) { hasFrames = true; return intInto(frames, 0, 1000000000)(v); }},
      {"--seed", replayFixes(intInto(o.seed, 0, 4294967295LL))},
      {"--record", [&](const std::string& v) { o.record = v; return !v.empty(); }},
      {"--replay", [&](const std::string& v) { o.replay = v; return !v.empty(); }},
      {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
      {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
      {"--at-frame", intInto(o.atFrame, 0, 1000000000)},
      {"--width", intInto(o.width, 160, 16384)},
      {"--height", intInto(o.height, 120, 16384)},
  };
  const std::map<std::string, bool*> flags = {{"--headless", &o.headless},
                                              {"--help", &o.help},
                                              {"--autoplay", &o.autoplay},
                                              {"--fullscreen", &o.fullscreen},
                                              {"--gles", &o.gles},
                                              {"--fps-report", &o.fpsReport},
                                              {"--developer", &o.developer}};
  // Starts at the first element, so the list must not include the program name, which would be
  // refused as an unknown option. A repeated option overwrites its earlier value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (auto flag = flags.find(arg); flag != flags.end()) {
      *flag->second = true;
      continue;
    }
    auto setter = withValue.find(arg);
    if (setter == withValue.end()) {
      result.error = "unknown option '" + arg + "' (see --help)";
      return result;
    }
    // The next argument is taken as the value whatever it looks like: "--scene --help" asks for a
    // scene named "--help" and shows no help.
    if (i + 1 >= args.size()) {
      result.error = "option " + arg + " needs a value";
      return result;
    }
    // The increment consumes the value, so the loop does not read it again as an option; args[i]
    // in the message below is then that value.
    if (!setter->second(args[++i])) {
      result.error = "bad value '" + args[i] + "' for " + arg;
      if (arg == "--level") result.error += " (the levels are 1 to " + std::to_string(LevelCount()) + ")";
      return result;
    }
  }
  if (hasLevel) o.level = level;
  if (hasFrames) o.frames = frames;
  // Tested after the loop so the order does not matter: "--seed 5 --replay run" and "--replay run
  // --seed 5" are both refused.
  if (fixedByReplay && !o.replay.empty()) {
    result.error = "--replay takes the scene, level and seed from its file; leave out --scene, --level and --seed";
    return result;
  }
  // Comes last because it reads the level, which is copied into the options just above.
  CheckCombinations(result);
  return result;
}

}  // namespace iron

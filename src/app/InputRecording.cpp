/*
 * Turns an input recording into JSON text and back, refusing text that breaks a limit. One table
 * gives event types their names and the shapes of their values, and both directions work from it.
 * Reading goes from the file to Parse, which fills the header fields before the events, because
 * the events' frames are checked against the header's frame count. The first failure ends the
 * reading with a short reason, to which Read adds the path. Writing goes through ToText, which
 * lays the same fields out in a fixed order.
 */
#include "app/InputRecording.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/services/AtomicFile.h"

namespace iron {

namespace {

using Json = nlohmann::ordered_json;
using Type = InputEvent::Type;

// What follows the frame number and the type name in an event's array.
enum class Shape { None, Key, Position, Button, Scroll, Finger, FingerAt, Axis };

struct TypeInfo {
  Type type;
  std::string_view name;
  Shape shape;
};

// An event type needs a row here to be read back as itself: without one, EventToJson writes it as
// a FocusLost with no values.
constexpr std::array<TypeInfo, 14> kTypes = {{
    {Type::KeyDown, "KeyDown", Shape::Key},
    {Type::KeyUp, "KeyUp", Shape::Key},
    {Type::MouseMove, "MouseMove", Shape::Position},
    {Type::MouseButtonDown, "MouseButtonDown", Shape::Button},
    {Type::MouseButtonUp, "MouseButtonUp", Shape::Button},
    {Type::MouseScroll, "MouseScroll", Shape::Scroll},
    {Type::TouchDown, "TouchDown", Shape::FingerAt},
    {Type::TouchMove, "TouchMove", Shape::FingerAt},
    {Type::TouchUp, "TouchUp", Shape::FingerAt},
    {Type::TouchCancel, "TouchCancel", Shape::Finger},
    {Type::PadAxis, "PadAxis", Shape::Axis},
    {Type::PadButtonDown, "PadButtonDown", Shape::Key},
    {Type::PadButtonUp, "PadButtonUp", Shape::Key},
    {Type::FocusLost, "FocusLost", Shape::None},
}};

// The index is cast to and from PadAxis, so the order has to follow that enum.
constexpr std::array<std::string_view, kPadAxisCount> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// Pointer positions and scrolls further out than this are not from a screen.
constexpr double kMaxCoordinate = 1e6;

const TypeInfo* InfoOf(Type type) {
  for (const TypeInfo& info : kTypes) {
    if (info.type == type) return &info;
  }
  return nullptr;
}

const TypeInfo* InfoNamed(std::string_view name) {
  for (const TypeInfo& info : kTypes) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Tries the key codes one by one from 1, so the code with value 0 can't be read from a file,
// whatever its name.
std::optional<KeyCode> KeyNamed(std::string_view name) {
  for (std::size_t i = 1; i < kKeyCodeCount; ++i) {
    if (KeyCodeName(static_cast<KeyCode>(i)) == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

// Gives a flat array: frame, type name, then the values of the shape. A scroll by 0, 1 in frame 12
// becomes [12,"MouseScroll",0.0,1.0].
Json EventToJson(const InputRecording::Entry& entry) {
  const InputEvent& e = entry.event;
  const TypeInfo* info = InfoOf(e.type);
  Json out = Json::array({entry.frame, info != nullptr ? info->name : "FocusLost"});
  if (info == nullptr) return out;
  switch (info->shape) {
    case Shape::None: break;
    case Shape::Key: out.push_back(KeyCodeName(e.key)); break;
    case Shape::Position: out.insert(out.end(), {e.position.x, e.position.y}); break;
    case Shape::Button: out.insert(out.end(), {Json(e.button), Json(e.position.x), Json(e.position.y)}); break;
    case Shape::Scroll: out.insert(out.end(), {e.scroll.x, e.scroll.y}); break;
    case Shape::Finger: out.push_back(e.pointerId); break;
    case Shape::FingerAt: out.insert(out.end(), {Json(e.pointerId), Json(e.position.x), Json(e.position.y)}); break;
    case Shape::Axis:
      out.insert(out.end(), {Json(kAxisNames[static_cast<std::size_t>(e.axis)]), Json(e.value)});
      break;
  }
  return out;
}

// Reads the parts of one event; every failure names what was wrong.
class EventReader {
 public:
  // Keeps a reference to the item, so the parsed document has to outlive the reader.
  EventReader(const Json& item, std::size_t index) : item_(item), where_("event " + std::to_string(index)) {}

  std::optional<InputRecording::Entry> Read(std::string& error) {
    if (!item_.is_array() || item_.size() < 2) return Fail(error, "is not [frame, type, ...]");
    // The parser stores a whole number without a minus sign as unsigned, so -3 and 1.5 are both
    // refused here.
    if (!item_[0].is_number_unsigned()) return Fail(error, "has no frame number");
    InputRecording::Entry entry;
    entry.frame = item_[0].get<std::uint64_t>();
    const TypeInfo* info = item_[1].is_string() ? InfoNamed(item_[1].get<std::string>()) : nullptr;
    if (info == nullptr) return Fail(error, "has an unknown type");
    entry.event.type = info->type;
    if (!ReadShape(*info, entry.event)) return Fail(error, "has bad values for " + std::string(info->name));
    return entry;
  }

 private:
  std::optional<InputRecording::Entry> Fail(std::string& error, const std::string& what) const {
    error = where_ + " " + what;
    return std::nullopt;
  }

  // Frame and type take the first two places, so a touch with three values needs exactly five.
  // This has to be asked before the values are read, because indexing a const array does not check
  // its bounds.
  bool Count(std::size_t values) const { return item_.size() == 2 + values; }

  bool Number(std::size_t i, double lo, double hi, float& out) const {
    if (!item_[i].is_number()) return false;
    const double v = item_[i].get<double>();
    // A NaN would pass both comparisons, so it needs a test of its own.
    if (!std::isfinite(v) || v < lo || v > hi) return false;
    out = static_cast<float>(v);
    return true;
  }

  bool Integer(std::size_t i, int lo, int hi, int& out) const {
    if (!item_[i].is_number_integer()) return false;
    const long long v = item_[i].get<long long>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
  }

  bool Point(std::size_t i, Vector2& out) const {
    return Number(i, -kMaxCoordinate, kMaxCoordinate, out.x) &&
           Number(i + 1, -kMaxCoordinate, kMaxCoordinate, out.y);
  }

  bool Key(InputEvent& e) const {
    if (!Count(1) || !item_[2].is_string()) return false;
    const std::optional<KeyCode> key = KeyNamed(item_[2].get<std::string>());
    if (!key) return false;
    // Relies on the joystick codes standing at the end of KeyCode. A pad event must name one of
    // them and a keyboard event must not, or the event is refused.
    const bool pad = *key >= KeyCode::JoystickButton0;
    const bool padEvent = e.type == Type::PadButtonDown || e.type == Type::PadButtonUp;
    e.key = *key;
    return pad == padEvent;
  }

  bool Axis(InputEvent& e) const {
    if (!Count(2) || !item_[2].is_string()) return false;
    const std::string name = item_[2].get<std::string>();
    for (std::size_t a = 0; a < kAxisNames.size(); ++a) {
      if (kAxisNames[a] == name) {
        e.axis = static_cast<PadAxis>(a);
        return Number(3, -1, 1, e.value);
      }
    }
    return false;
  }

  bool ReadShape(const TypeInfo& info, InputEvent& e) const {
    // The highest finger id, 31, as ids count from 0.
    constexpr int kFingers = InputRecording::kMaxFingers - 1;
    switch (info.shape) {
      case Shape::None: return Count(0);
      case Shape::Key: return Key(e);
      case Shape::Position: return Count(2) && Point(2, e.position);
      case Shape::Button: return Count(3) && Integer(2, 0, 2, e.button) && Point(3, e.position);
      case Shape::Scroll: return Count(2) && Point(2, e.scroll);
      case Shape::Finger: return Count(1) && Integer(2, 0, kFingers, e.pointerId);
      case Shape::FingerAt: return Count(3) && Integer(2, 0, kFingers, e.pointerId) && Point(3, e.position);
      case Shape::Axis: return Axis(e);
    }
    return false;
  }

  const Json& item_;
  std::string where_;
};

bool ReadString(const Json& j, const char* key, std::size_t most, std::string& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return out.size() <= most;
}

// The cast to Int is unchecked, so the caller's range has to fit Int; hi must not be negative and
// must leave room for hi + 1.
template <class Int>
bool ReadInteger(const Json& j, const char* key, long long lo, long long hi, Int& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return false;
  // A number above hi is caught while still unsigned, as one too large for long long would come
  // out negative. It becomes hi + 1, which the next test refuses: 18446744073709551615 as a level
  // turns into 1001.
  const long long v = it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                          ? hi + 1
                          : it->get<long long>();
  if (v < lo || v > hi) return false;
  out = static_cast<Int>(v);
  return true;
}

// Either part may be negative, since an inverted look is recorded as a negative y.
bool ReadLook(const Json& j, Vector2& out) {
  auto it = j.find("look");
  if (it == j.end() || !it->is_array() || it->size() != 2) return false;
  for (std::size_t i = 0; i < 2; ++i) {
    if (!(*it)[i].is_number()) return false;
    const double v = (*it)[i].get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 100) return false;
    (i == 0 ? out.x : out.y) = static_cast<float>(v);
  }
  return true;
}

// The fields before the events; the first that is missing or out of range is named.
bool ReadHeader(const Json& j, InputRecording& r, std::string& error) {
  constexpr std::size_t kMostText = 256;
  std::string format;
  // Tested before the other fields, so a JSON file of another kind is reported as such and not as
  // one with a missing field.
  if (!ReadString(j, "format", kMostText, format) || format != kInputRecordingFormat) {
    error = "not an input recording (its \"format\" is not \"" + std::string(kInputRecordingFormat) + "\")";
    return false;
  }
  // The reads all run in order as the array is built, even after one fails, so r may be partly
  // filled; Parse drops it on failure.
  const struct {
    const char* name;
    bool ok;
  } fields[] = {
      {"game", ReadString(j, "game", kMostText, r.game)},
      {"seed", ReadInteger(j, "seed", 0, 4294967295LL, r.seed)},
      {"scene", ReadString(j, "scene", kMostText, r.scene) && !r.scene.empty()},
      {"level", ReadInteger(j, "level", 0, 1000, r.level)},
      {"width", ReadInteger(j, "width", 16, 16384, r.width)},
      {"height", ReadInteger(j, "height", 16, 16384, r.height)},
      {"look", ReadLook(j, r.lookScale)},
      {"startedAt", ReadInteger(j, "startedAt", 0, 253402300799LL, r.startedAt)},
      {"frames", ReadInteger(j, "frames", 0, static_cast<long long>(InputRecording::kMaxFrames), r.frames)},
  };
  for (const auto& field : fields) {
    if (!field.ok) {
      error = "its \"" + std::string(field.name) + "\" is missing or out of range";
      return false;
    }
  }
  return true;
}

bool ReadEvents(const Json& j, InputRecording& r, std::string& error) {
  auto it = j.find("events");
  if (it == j.end() || !it->is_array()) {
    error = "it has no \"events\" list";
    return false;
  }
  if (it->size() > InputRecording::kMaxEvents) {
    error = "it holds more than " + std::to_string(InputRecording::kMaxEvents) + " events";
    return false;
  }
  r.events.reserve(it->size());
  // Starting at 1 refuses an event in frame 0. Equal frames are allowed: with 10 frames in the
  // run, events at 5, 5, 9 pass, while 5, 4 stops at event 1. InputTape::Collect needs this order,
  // as it stops at the first event of a later frame.
  std::uint64_t last = 1;
  for (std::size_t i = 0; i < it->size(); ++i) {
    std::optional<InputRecording::Entry> entry = EventReader((*it)[i], i).Read(error);
    if (!entry) return false;
    if (entry->frame < last || entry->frame > r.frames) {
      error = "event " + std::to_string(i) + " is out of frame order (frame " +
              std::to_string(entry->frame) + ")";
      return false;
    }
    last = entry->frame;
    r.events.push_back(*entry);
  }
  return true;
}

}  // namespace

std::string InputRecording::ToText() const {
  Json j;
  j["format"] = kInputRecordingFormat;
  j["game"] = game;
  j["seed"] = seed;
  j["scene"] = scene;
  j["level"] = level;
  j["width"] = width;
  j["height"] = height;
  j["look"] = {lookScale.x, lookScale.y};
  j["startedAt"] = startedAt;
  j["frames"] = frames;
  // One event a line, so the file reads as a log of what the player did.
  std::string text = j.dump(1);
  // Cuts the closing brace and, below, the line break before it, so the events can be added as a
  // last field. The last brace in the text is the object's own, so one inside a string value does
  // no harm.
  text.erase(text.rfind('}'));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  text += ",\n \"events\": [";
  for (std::size_t i = 0; i < events.size(); ++i) {
    text += (i == 0 ? "\n  " : ",\n  ") + EventToJson(events[i]).dump();
  }
  text += events.empty() ? "]\n}\n" : "\n ]\n}\n";
  return text;
}

std::optional<InputRecording> InputRecording::Parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    error = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return std::nullopt;
  }
  // With exceptions off, malformed text comes back as a discarded value, not as a throw.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "it is not readable JSON";
    return std::nullopt;
  }
  InputRecording r;
  if (!ReadHeader(j, r, error) || !ReadEvents(j, r, error)) return std::nullopt;
  return r;
}

bool InputRecording::Write(const std::string& path, std::string& error) const {
  return WriteFileAtomically(path, ToText(), &error);
}

// Parse's reason is a fragment that goes after the path, such as "run.json is not a usable
// recording: it is not readable JSON".
std::optional<InputRecording> InputRecording::Read(const std::string& path, std::string& error) {
  std::string problem;
  const std::optional<std::string> text = ReadWholeFile(path, kMaxFileBytes, &problem);
  if (!text) {
    error = "can't read " + path + " (" + problem + ")";
    return std::nullopt;
  }
  std::optional<InputRecording> r = Parse(*text, error);
  if (!r) error = path + " is not a usable recording: " + error;
  return r;
}

}  // namespace iron

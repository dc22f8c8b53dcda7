#include "platform/services/JsonFileReader.h"

#include <new>

#include "platform/services/AtomicFile.h"
#include "platform/services/LogExcerpt.h"

namespace iron {

namespace {

using json = nlohmann::json;

std::optional<json> Refuse(std::string& problem, std::string why) {
  problem = std::move(why);
  return std::nullopt;
}

}  // namespace

std::optional<json> ParseJsonObject(std::string_view text, std::string& problem) {
  // The parser itself keeps its nesting on the heap; the limit keeps what it builds shallow
  // enough to copy, compare and destroy. Everything inside a too-deep value is discarded
  // as it is read.
  bool tooDeep = false;
  const json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t event,
                                                        json&) {
    const bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) tooDeep = true;
    return !tooDeep;
  };
  json document;
  try {
    document = json::parse(text, limitDepth);
  } catch (const json::exception& e) {
    return Refuse(problem, "is not valid JSON (" + LogExcerpt(e.what()) + ")");
  } catch (const std::bad_alloc&) {
    return Refuse(problem, "is too large to read");
  }
  if (tooDeep) {
    return Refuse(problem, "is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  if (!document.is_object()) return Refuse(problem, "does not hold a JSON object");
  return document;
}

std::optional<json> ReadJsonObjectFile(const std::filesystem::path& file, std::string& problem) {
  std::string why;
  const std::optional<std::string> text = ReadWholeFile(file, kMaxStoredFileBytes, &why);
  if (!text) return Refuse(problem, "can't be read (" + why + ")");
  return ParseJsonObject(*text, problem);
}

}  // namespace iron

/*
 * Turns a text picture into coloured rectangles on the interface. Parsing sorts the lines into
 * palette entries and rows, then cuts each row into runs of one letter. Building an icon fetches
 * the parsed picture from a cache, loading it on first use, and lays one panel per run under a
 * group, placed by fractions of the picture's size.
 */
#include "scenes/kit/IconKit.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"
#include "platform/services/Resources.h"
#include "platform/ui/UiBuilder.h"

namespace iron {

namespace {

std::optional<Color> HexColor(std::string_view hex) {
  // A short form such as "#fff" is refused: six digits have to follow the sign.
  if (hex.size() != 7 || hex[0] != '#') return std::nullopt;
  unsigned value = 0;
  for (char c : hex.substr(1)) {
    value <<= 4;
    if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
  }
  return Color::Hex(value);
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  return line;
}

}  // namespace

IconKit::Picture IconKit::Parse(std::string_view text, std::string_view name) {
  std::map<char, Color> palette;
  std::vector<std::string_view> rows;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // Without a final newline the rest of the text is the last line, and emptying the view ends
    // the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // An empty row has to be written with dots, as blank lines are skipped.
    if (line.empty() || line[0] == '#') continue;
    // An "=" in second place marks a colour line, so no row of the picture can have one there. A
    // bad colour line is dropped, not drawn.
    if (line.size() > 2 && line[1] == '=') {
      if (const auto color = HexColor(line.substr(2))) {
        palette[line[0]] = *color;
      } else {
        Debug::LogWarning("Icon '" + std::string(name) + "': bad colour line '" + std::string(line) + "'");
      }
      continue;
    }
    rows.push_back(line);
  }
  // Rows are drawn after all lines are read, so a letter's colour may stand below the rows that
  // use it.
  Picture picture;
  picture.height = static_cast<int>(rows.size());
  for (int y = 0; y < picture.height; ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    // The longest row sets the width; shorter ones stay clear on their right.
    picture.width = std::max(picture.width, static_cast<int>(row.size()));
    for (int x = 0; x < static_cast<int>(row.size());) {
      const char c = row[static_cast<std::size_t>(x)];
      // "aab." gives a run from 0 to 2 and one from 2 to 3.
      int end = x + 1;
      while (end < static_cast<int>(row.size()) && row[static_cast<std::size_t>(end)] == c) ++end;
      if (c != '.') {
        if (const auto found = palette.find(c); found != palette.end()) {
          picture.runs.push_back({y, x, end, found->second});
        } else {
          Debug::LogWarning("Icon '" + std::string(name) + "': the letter '" + std::string(1, c) +
                            "' has no colour; it is left clear");
        }
      }
      x = end;
    }
  }
  return picture;
}

RectTransform* IconKit::Create(Transform* parent, const std::string& name, const UiLayout& layout) {
  // Parsed once per run: scenes are built again on every visit.
  static std::map<std::string, Picture> cache;
  RectTransform* group = UiBuilder::CreateGroup(parent, name + " Icon", layout);
  auto it = cache.find(name);
  if (it == cache.end()) {
    const std::optional<std::string> text = Resources::LoadText("Icons/" + name);
    if (!text) Debug::LogWarning("Icon '" + name + "': there is no Icons/" + name + " file");
    // A missing file is cached as an empty picture, so it is looked for and logged once.
    it = cache.emplace(name, text ? Parse(*text, name) : Picture{}).first;
  }
  const Picture& picture = it->second;
  if (picture.width == 0 || picture.height == 0) return group;
  const auto w = static_cast<float>(picture.width);
  const auto h = static_cast<float>(picture.height);
  for (const Run& run : picture.runs) {
    // Rows count down from the top but the layout's y goes up: of 4 rows, row 0 covers 0.75 to 1.
    const Vector2 lo{static_cast<float>(run.from) / w, static_cast<float>(picture.height - run.row - 1) / h};
    const Vector2 hi{static_cast<float>(run.to) / w, static_cast<float>(picture.height - run.row) / h};
    UiBuilder::CreatePanel(group->transform(), "Run", UiLayout::Between(lo, hi), run.color)->raycastTarget = false;
  }
  return group;
}

}  // namespace iron

/*
 * Turns resource paths into text or sprites. Paths are checked first; a sprite load then looks
 * among the sprites registered in code and only afterwards at files under the current root, trying
 * suffixes in a fixed order. Registered sprites and those built from files live in one
 * process-wide state, and later loads reuse them until ResetForTests. Text is read afresh on every
 * call. Failed lookups are not remembered, so a file added later is found.
 */
#include "platform/services/Resources.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/services/AtomicFile.h"
#include "platform/services/Debug.h"

#ifndef IRONSHIFT_RESOURCE_DIR
#define IRONSHIFT_RESOURCE_DIR "resources"
#endif

namespace iron {

namespace {

struct ResourcesState {
  std::filesystem::path testRoot;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> registered;
  // Sprites found as files, by full file path, so a root change never returns a stale one.
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> fromFiles;
};

// Built on first use, so a call made during another file's static initialisation finds it ready.
ResourcesState& State() {
  static ResourcesState state;
  return state;
}

// Paths stay inside the folder: no absolute paths, no ".." parts, no NUL bytes.
bool IsSafe(std::string_view path) {
  // An absolute right-hand side would make the / in WithSuffix drop the root altogether.
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) {
    return false;
  }
  // Compared part by part, so "a/../b" is refused while a name such as "a..b" passes.
  for (const auto& part : std::filesystem::path(std::string(path))) {
    if (part == "..") return false;
  }
  return true;
}

bool CheckPath(std::string_view path) {
  if (IsSafe(path)) return true;
  Debug::LogWarning("Resources: refused the path '" + std::string(path) +
                    "': it must be relative, inside the resources folder");
  return false;
}

// Appends the suffix rather than replacing an extension: "icon.v2" with ".png" becomes
// "icon.v2.png". The root is asked for on each call, so a changed root takes effect at once.
std::filesystem::path WithSuffix(std::string_view path, std::string_view suffix) {
  std::string name(path);
  name += suffix;
  return Resources::Root() / name;
}

// With the error_code overload a failed query counts as no file instead of throwing.
bool IsRegularFile(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

// Width and height from the IHDR chunk, which a valid PNG has first.
void ReadPngSize(const std::filesystem::path& file, Sprite& sprite) {
  // Eight signature bytes, four of chunk length, four of chunk type, then width at offset 16 and
  // height at 20. A shorter file leaves the size at 0, not known.
  std::array<char, 24> header{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(header.data(), header.size())) return;
  const std::string_view bytes(header.data(), header.size());
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return;
  const auto readBigEndian = [&](size_t at) {
    std::uint32_t value = 0;
    // The cast stops a byte of 0x80 or more from being sign-extended, which would set the higher
    // bits of the value.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  const std::uint32_t width = readBigEndian(16);
  const std::uint32_t height = readBigEndian(20);
  // The sprite holds ints, so if either value would not fit, both stay 0.
  if (width > 0x7fffffff || height > 0x7fffffff) return;
  sprite.width = static_cast<int>(width);
  sprite.height = static_cast<int>(height);
}

// A text file "<path>.sprite" holding a colour as #RRGGBB or #RRGGBBAA: a solid sprite, so
// icons can ship as text.
std::optional<Color> ParseHexColor(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  // Alpha keeps 255, fully opaque, when only six digits are given.
  unsigned channels[4] = {0, 0, 0, 255};
  // Seven characters run i from 0 to 2, nine add i = 3 for alpha. "#FF8000" gives 255, 128, 0 and
  // the default 255.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const auto [end, ec] = std::from_chars(text.data() + 1 + i * 2, text.data() + 3 + i * 2,
                                           channels[i], 16);
    // from_chars accepts a partial match: for "1G" it reads 1 and stops without an error, so the
    // end must be checked too.
    if (ec != std::errc() || end != text.data() + 3 + i * 2) return std::nullopt;
  }
  return Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f,
               channels[3] / 255.0f);
}

// Only a successful parse is cached; a malformed file is read and warned about again on each load.
std::shared_ptr<const Sprite> SpriteFromDescription(std::string_view path) {
  ResourcesState& state = State();
  const std::filesystem::path file = WithSuffix(path, ".sprite");
  if (const auto cached = state.fromFiles.find(file.string()); cached != state.fromFiles.end()) {
    return cached->second;
  }
  if (!IsRegularFile(file)) return nullptr;
  const std::optional<std::string> text = ReadWholeFile(file);
  const std::optional<Color> color = text ? ParseHexColor(*text) : std::nullopt;
  if (!color) {
    Debug::LogWarning("Resources: " + file.string() + " is not a colour like #RRGGBB");
    return nullptr;
  }
  Sprite sprite;
  sprite.name = std::filesystem::path(std::string(path)).filename().string();
  sprite.color = *color;
  auto shared = std::make_shared<const Sprite>(std::move(sprite));
  state.fromFiles.emplace(file.string(), shared);
  return shared;
}

std::shared_ptr<const Sprite> SpriteFromFile(std::string_view path) {
  ResourcesState& state = State();
  // The cache is consulted per suffix, so a .png that appears later still wins over an already
  // cached .jpg.
  for (const std::string_view suffix : {".png", ".jpg"}) {
    const std::filesystem::path file = WithSuffix(path, suffix);
    if (const auto cached = state.fromFiles.find(file.string()); cached != state.fromFiles.end()) {
      return cached->second;
    }
    if (!IsRegularFile(file)) continue;
    Sprite sprite;
    sprite.name = std::filesystem::path(std::string(path)).filename().string();
    sprite.imagePath = file.string();
    // A .jpg keeps width and height at 0.
    if (suffix == ".png") ReadPngSize(file, sprite);
    auto shared = std::make_shared<const Sprite>(std::move(sprite));
    state.fromFiles.emplace(file.string(), shared);
    return shared;
  }
  return SpriteFromDescription(path);
}

}  // namespace

std::filesystem::path Resources::Root() {
  const ResourcesState& state = State();
  if (!state.testRoot.empty()) return state.testRoot;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("IRONSHIFT_RESOURCES"); env && *env) return env;
  return IRONSHIFT_RESOURCE_DIR;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (!CheckPath(path)) return std::nullopt;
  for (const std::string_view suffix : {".txt", ".xml", ".json", ""}) {
    const std::filesystem::path file = WithSuffix(path, suffix);
    if (!IsRegularFile(file)) continue;
    // A file that exists but can't be read is logged, and the next suffix still gets its turn.
    if (std::optional<std::string> text = ReadWholeFile(file)) return text;
    Debug::LogWarning("Resources: can't read " + file.string());
  }
  return std::nullopt;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
  if (!CheckPath(path)) return nullptr;
  const ResourcesState& state = State();
  if (const auto it = state.registered.find(path); it != state.registered.end()) return it->second;
  return SpriteFromFile(path);
}

void Resources::RegisterSprite(std::string_view path, Sprite sprite) {
  if (!CheckPath(path)) return;
  // Replacing an entry leaves sprites already handed out intact, since their holders share
  // ownership.
  State().registered.insert_or_assign(std::string(path),
                                      std::make_shared<const Sprite>(std::move(sprite)));
}

void Resources::SetRootForTests(std::filesystem::path root) { State().testRoot = std::move(root); }

void Resources::ResetForTests() { State() = ResourcesState{}; }

}  // namespace iron

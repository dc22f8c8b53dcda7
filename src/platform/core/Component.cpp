/*
 * Answers a component's lookups through its owning object and passes changes of its enabled flag
 * to the scene. It also holds the shared helpers for component types: readable names for logs and
 * errors, and the counter that gives each class its dense index.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/CallinGuard.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/Debug.h"

namespace iron {

Transform* Component::transform() const { return state_.owner->transform(); }

const std::string& Component::name() const { return state_.owner->name; }

bool Component::CompareTag(std::string_view tag) const { return state_.owner->CompareTag(tag); }

void Component::RefreshLiveState() {
  // A component not yet attached has no scene to tell, so only its flag changes.
  if (state_.owner == nullptr) return;
  state_.owner->scene()->RefreshComponent(*this);
}

void LogCallinFailure(const Component& component, std::string_view callin, std::string_view what) {
  // type() follows a pointer that starts out null, and name() reads through the owner. Each is
  // therefore checked first, with a fixed text to log instead.
  const std::string type = component.IsAlive() || component.gameObject() != nullptr
                               ? component.type().name
                               : std::string("component");
  const std::string object = component.gameObject() != nullptr ? component.name() : "?";
  Debug::LogError(std::string(callin) + " of " + type + " on '" + object +
                  "' failed: " + std::string(what));
}

namespace detail {

std::string ReadableTypeName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // If demangling fails, the raw name is used. The text is copied into `name` before the buffer,
  // which the caller must release, is freed.
  std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
  std::free(demangled);
  // The class's own name, without the namespaces or enclosing scopes it is declared in.
  if (name.find('<') == std::string::npos) {
    // "iron::AudioSource" becomes "AudioSource". Template names are left whole, since their last
    // "::" may lie inside an argument.
    const std::size_t colons = name.rfind("::");
    if (colons != std::string::npos) name.erase(0, colons + 2);
  }
  return name;
}

std::string ReadableTypeName(const std::type_info& info) { return ReadableTypeName(info.name()); }

namespace {
std::uint32_t typeCount = 0;
}  // namespace

// The first class gets 0, so the count is always one above the highest index given out.
std::uint32_t NextComponentTypeIndex() { return typeCount++; }

std::uint32_t ComponentTypeCount() { return typeCount; }

[[noreturn]] void ThrowMissingReference(const char* typeName) {
  throw MissingReferenceError("A reference to a " + ReadableTypeName(typeName) +
                              " was used after it was destroyed, or before it was set");
}

}  // namespace detail

}  // namespace iron

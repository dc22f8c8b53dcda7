// Ref<T>: the one way to hold on to an object or component across frames. It is a checked
// handle, resolved on every access, that reads null once its target is destroyed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace iron {

// Thrown when a null or dead Ref is dereferenced; the frame catches it at the call-in and logs
// it, so a stale reference costs one call-in, never the process.
class MissingReferenceError : public std::logic_error {
 public:
  explicit MissingReferenceError(const std::string& what) : std::logic_error(what) {}
};

namespace detail {
// While an object tree is being copied, every Ref copied into the new components is noted
// here so that references into the copied tree can be pointed at the copies afterwards.
struct RefCopyLog {
  std::vector<ObjectHandle*> handles;
};
inline thread_local RefCopyLog* activeRefCopyLog = nullptr;
[[noreturn]] void ThrowMissingReference(const char* typeName);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object != nullptr ? object->Handle() : ObjectHandle{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  Ref(const Ref& other) : handle_(other.handle_) { NoteCopy(); }
  Ref& operator=(const Ref& other) = default;
  Ref(Ref&&) noexcept = default;
  Ref& operator=(Ref&&) noexcept = default;

  T* get() const {
    Object* object = ObjectRegistry::Get().Resolve(handle_);
    return object != nullptr ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const {
    T* object = get();
    if (object == nullptr) detail::ThrowMissingReference(typeid(T).name());
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* o) const { return get() == o; }

  void Reset() { handle_ = {}; }
  ObjectHandle Handle() const { return handle_; }

 private:
  void NoteCopy() {
    if (detail::activeRefCopyLog != nullptr) detail::activeRefCopyLog->handles.push_back(&handle_);
  }

  ObjectHandle handle_;
};

// A Ref to a derived type, null when the target is not one.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace iron

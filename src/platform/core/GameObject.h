// GameObject: a named thing in a scene with a tag, a layer, an active flag, a transform and
// the components that give it behaviour. It owns its components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Message.h"
#include "platform/core/Name.h"
#include "platform/core/Transform.h"

namespace iron {

class Scene;
class MethodTable;
class Script;

class GameObject final : public Object {
 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  GameObject* AsGameObject() override { return this; }
  using Object::AsGameObject;

  std::string name;

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  // True when this object and every ancestor are active (never for templates).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  // Templates live in their scene's template store: never updated, never found.
  bool IsTemplate() const { return isTemplate_; }
  // Order of creation within the process; tag searches return objects in this order.
  std::uint64_t Serial() const { return serial_; }

  template <class T>
  T* AddComponent() {
    auto component = std::make_unique<T>();
    T* raw = component.get();
    Attach(std::move(component), ComponentTypeOf<T>());
    return raw;
  }
  // By the component's type record: the exact class, a base class, or an interface.
  template <class T>
  T* GetComponent() const {
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_final_v<Plain> && std::is_base_of_v<Component, Plain>) {
      // Nothing derives from T: its own index is the whole test.
      const std::uint32_t wanted = detail::exactTypeIndex<Plain>;
      const std::uint32_t* indices = typeIndices_.data();
      const std::size_t count = typeIndices_.size();
      for (std::size_t i = 0; i < count; ++i) {
        if (indices[i] == wanted && !components_[i]->IsBeingDestroyed()) {
          return static_cast<Plain*>(components_[i].get());
        }
      }
      return nullptr;
    }
    for (std::size_t i = 0; i < typeIndices_.size(); ++i) {
      if (T* found = CastAt<T>(i); found != nullptr && !components_[i]->IsBeingDestroyed()) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // The same into a list the caller keeps, so a frame path allocates nothing.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    AppendComponents(out);
  }
  // Depth-first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitSubtree(includeInactive, [&](const GameObject& go) {
      go.AppendComponents(out);
      return true;
    });
    return out;
  }
  // This object first, then each ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t != nullptr; t = t->Parent()) {
      if (T* found = t->gameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls the method of that name on every script of this object (enabled or not), unless
  // the object is inactive. A missing receiver is ignored unless one is required.
  void SendMessage(Name method, const MessageArg& arg = {},
                   SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
  void SendMessage(Name method, SendMessageOptions options) { SendMessage(method, {}, options); }
  // The same on this object and then on each ancestor.
  void SendMessageUpwards(Name method, const MessageArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
  // The same on this object and every descendant.
  void BroadcastMessage(Name method, const MessageArg& arg = {},
                        SendMessageOptions options = SendMessageOptions::DontRequireReceiver);

  // Searches of the active scene (active objects only).
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  // Active objects with the tag, in creation order. The list is the scene's own and stays
  // valid until the next search for the same tag.
  static const std::vector<GameObject*>& FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Scene;
  friend class Transform;
  GameObject(Scene* scene, std::string name, bool isTemplate);

  void Attach(std::unique_ptr<Component> component, const ComponentType& type);
  std::unique_ptr<Component> Detach(Component& component);
  template <class T>
  T* CastAt(std::size_t i) const {
    return ComponentCast<T>(components_[i].get(), typeIndices_[i]);
  }
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    for (std::size_t i = 0; i < typeIndices_.size(); ++i) {
      if (T* found = CastAt<T>(i); found != nullptr && !components_[i]->IsBeingDestroyed()) {
        out.push_back(found);
      }
    }
  }
  void OnParentChanged();
  bool DeliverMessage(Name method, const MessageArg& arg);
  template <class F>
  void VisitSubtree(bool includeInactive, F&& visit) const {
    VisitSubtreeImpl(includeInactive, [&](const GameObject& go) { return visit(go); });
  }
  bool VisitSubtreeImpl(bool includeInactive,
                        const std::function<bool(const GameObject&)>& visit) const;

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroying_ = false;
  std::uint64_t serial_ = 0;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::uint32_t> typeIndices_;  // beside components_, so lookups read one array
  // The scripts that offer methods by name, in component order, each with its method table
  // (looked up once, when it was added): the only ones a message has to ask.
  struct Receiver {
    Script* script;
    const MethodTable* methods;
  };
  std::vector<Receiver> receivers_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject()->template GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject()->template GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject()->template GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject()->template GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject()->template GetComponentInParent<T>();
}

}  // namespace iron

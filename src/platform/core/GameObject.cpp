/*
 * Keeps a game object's components, tag, layer and active flag, and delivers messages to its
 * scripts by method name. Changes to that state are passed on to the owning scene, which keeps the
 * tag index, the active state and the systems in step. The three ways of sending differ only in
 * which objects they gather; all end in DeliverMessage, which asks one object's scripts in turn.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"
#include "platform/services/Debug.h"

namespace iron {

GameObject::GameObject(Scene* scene, std::string objectName, bool isTemplate)
    : name(std::move(objectName)), isTemplate_(isTemplate), scene_(scene) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  Component* c = component.get();
  c->state_.owner = this;
  c->state_.type = &type;
  c->state_.typeIndex = type.index;
  // The first component attached is taken as the transform without a check, so a Transform has to
  // be attached before anything else.
  if (transform_ == nullptr) transform_ = static_cast<Transform*>(c);
  if (type.isScript) {
    auto* script = static_cast<Script*>(c);
    const MethodTable& methods = script->Methods();
    if (!methods.empty()) receivers_.push_back({script, &methods});
  }
  components_.push_back(std::move(component));
  typeIndices_.push_back(type.index);
  ++scene_->turnover_;
  // By now the component is in both arrays, so code reached from the scene or its systems can find
  // it with GetComponent.
  scene_->RefreshComponent(*c);
  if (type.isScript) scene_->ForEachSystem([this](FrameSystem& s) { s.ScriptsChanged(*this); });
}

// Hands ownership to the caller, or returns null if the component is not on this object. The same
// position is erased from both arrays, since lookups pair typeIndices_[i] with components_[i].
std::unique_ptr<Component> GameObject::Detach(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& p) { return p.get() == &component; });
  if (it == components_.end()) return nullptr;
  const auto at = it - components_.begin();
  std::unique_ptr<Component> out = std::move(*it);
  components_.erase(it);
  typeIndices_.erase(typeIndices_.begin() + at);
  return out;
}

void GameObject::SetTag(std::string_view tag) {
  if (tag_ == tag) return;
  // Leaves the index under the old tag and joins it under the new one, so tag_ must change between
  // the two calls.
  scene_->UnindexTag(*this);
  tag_ = std::string(tag);
  scene_->IndexTag(*this);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("Layer " + std::to_string(layer) + " of '" + name + "' is not within 0..31");
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  scene_->ForEachSystem([this](FrameSystem& system) { system.LayerChanged(*this); });
}

void GameObject::SetActive(bool active) {
  // Once destruction has begun the flag is frozen.
  if (activeSelf_ == active || destroying_) return;
  activeSelf_ = active;
  // Descendants' ActiveInHierarchy depends on this flag too, so the whole subtree is refreshed.
  scene_->RefreshSubtree(*this);
}

void GameObject::OnParentChanged() { scene_->RefreshSubtree(*this); }

bool GameObject::DeliverMessage(Name method, const MessageArg& arg) {
  bool received = false;
  // Index-based: a handler may add components. A receiver deactivated or destroyed by an
  // earlier handler is skipped; destroyed objects stay in memory until the frame ends.
  for (std::size_t i = 0; i < receivers_.size(); ++i) {
    // Checked on each pass, since a handler may deactivate or destroy its own object.
    if (destroying_ || !activeInHierarchy_) break;
    // Copied, because a handler that adds a script can grow receivers_ and move its entries.
    const Receiver receiver = receivers_[i];
    if (receiver.script->IsBeingDestroyed()) continue;
    const MethodEntry* entry = receiver.methods->Find(method);
    if (entry == nullptr) continue;
    // Offering the method is what counts: an argument that does not fit is still not reported as a
    // missing receiver.
    received = true;
    receiver.script->Call(*entry, arg);
  }
  return received;
}

void GameObject::SendMessage(Name method, const MessageArg& arg, SendMessageOptions options) {
  // An inactive object returns before the receiver check, so even RequireReceiver logs nothing.
  if (!activeInHierarchy_) return;
  if (!DeliverMessage(method, arg) && options == SendMessageOptions::RequireReceiver) {
    Debug::LogError("SendMessage " + method.str() + " has no receiver on '" + name + "'");
  }
}

void GameObject::SendMessageUpwards(Name method, const MessageArg& arg,
                                    SendMessageOptions options) {
  if (!activeInHierarchy_) return;
  bool received = false;
  // The ancestors are gathered before any handler runs, so reparenting by a handler does not
  // change who is asked.
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = transform_; t != nullptr; t = t->Parent()) chain.emplace_back(t->gameObject());
  for (const auto& ref : chain) {
    // The |= operator does not short-circuit, so later objects are still asked after one has
    // received the message.
    if (GameObject* go = ref.get()) received |= go->DeliverMessage(method, arg);
  }
  if (!received && options == SendMessageOptions::RequireReceiver) {
    Debug::LogError("SendMessageUpwards " + method.str() + " has no receiver on '" + name + "'");
  }
}

void GameObject::BroadcastMessage(Name method, const MessageArg& arg, SendMessageOptions options) {
  if (!activeInHierarchy_) return;
  std::vector<Ref<GameObject>> tree;
  VisitSubtree(false, [&](const GameObject& go) {
    tree.emplace_back(const_cast<GameObject*>(&go));
    return true;
  });
  bool received = false;
  for (const auto& ref : tree) {
    if (GameObject* go = ref.get()) received |= go->DeliverMessage(method, arg);
  }
  if (!received && options == SendMessageOptions::RequireReceiver) {
    Debug::LogError("BroadcastMessage " + method.str() + " has no receiver on '" + name + "'");
  }
}

// Returns false only when the visitor asked to stop, which ends the whole walk. A skipped inactive
// branch returns true, so its siblings are still visited: with children B (inactive) and C, B's
// subtree is passed over and C is reached.
bool GameObject::VisitSubtreeImpl(bool includeInactive,
                                  const std::function<bool(const GameObject&)>& visit) const {
  // Templates are never active in the hierarchy, so without the exception a search inside one
  // would find nothing.
  if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return true;
  if (!visit(*this)) return false;
  for (Transform* child : transform_->Children()) {
    if (!child->gameObject()->VisitSubtreeImpl(includeInactive, visit)) return false;
  }
  return true;
}

GameObject* GameObject::Find(std::string_view objectName) {
  return SceneManager::GetActiveScene().Find(objectName);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return SceneManager::GetActiveScene().FindWithTag(tag);
}

const std::vector<GameObject*>& GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return SceneManager::GetActiveScene().FindGameObjectsWithTag(tag);
}

}  // namespace iron

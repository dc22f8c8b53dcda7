/*
 * Turns the frame's pointer input into handler calls and the live canvases into an ordered draw
 * list. FrameStart passes each input to Down, Move or Release, which share one PointerState per
 * pressed pointer. Raycasts and drawing walk the same canvases in the same order, rebuilt in
 * drawn_ by RefreshDrawnCanvases, so the last raycast target drawn gets the pointer.
 * VisibilityStep sets button tints and then gathers the list. Handlers may destroy objects or
 * change the pointer list, so objects are held as Ref handles and looked up again after calls.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/CallinGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {

// The object that takes an event of interface I: the first from `from` up through its parents
// with a live component implementing it.
template <class I>
GameObject* HandlerObject(GameObject* from) {
  for (Transform* t = from != nullptr ? from->transform() : nullptr; t != nullptr;
       t = t->Parent()) {
    GameObject* go = t->gameObject();
    for (const auto& c : go->Components()) {
      if (c->IsActiveAndEnabled() && ComponentCast<I>(c.get()) != nullptr) return go;
    }
  }
  return nullptr;
}

// Calls every live handler of interface I on the object. Handles are taken first, so a handler
// that destroys or disables another one is safe.
template <class I, class F>
void Execute(GameObject* go, const char* callin, F&& call) {
  if (go == nullptr || !go->ActiveInHierarchy()) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->Components()) {
    if (ComponentCast<I>(c.get()) != nullptr) targets.emplace_back(c.get());
  }
  // A component added by a handler during this loop gets nothing, and one disabled by an earlier
  // handler is skipped by the check before its own call.
  for (const auto& ref : targets) {
    Component* c = ref.get();
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    GuardCallin(*c, callin, [&] { call(*ComponentCast<I>(c)); });
  }
}

template <class F>
void VisitGraphics(GameObject& go, F& visit) {
  // An inactive object hides its whole subtree, while a disabled graphic hides only itself and its
  // children are still visited. Nested canvases are walked here like plain objects, so starting a
  // walk from them as well would draw their graphics twice.
  if (!go.ActiveInHierarchy()) return;
  for (const auto& c : go.Components()) {
    auto* graphic = ComponentCast<Graphic>(c.get());
    if (graphic != nullptr && graphic->IsActiveAndEnabled()) visit(*graphic);
  }
  for (Transform* child : go.transform()->Children()) VisitGraphics(*child->gameObject(), visit);
}

void Describe(const Image& image, UiDrawList::Item& item) {
  item.kind = UiDrawList::Item::Kind::Image;
  item.sprite = image.sprite.get();
  item.filled = image.type == Image::Type::Filled;
  item.fillMethod = image.fillMethod;
  item.fillAmount = image.FillAmount();
  item.fillOrigin = image.fillOrigin;
  item.fillClockwise = image.fillClockwise;
  item.roundness = image.roundness;
  item.outline = image.outline;
  // item.color already carries the tint through DrawColor; the outline has a colour of its own, so
  // it is tinted here.
  item.outlineColor = image.outlineColor * image.Tint();
  item.sunken = image.sunken;
}

void Describe(const Text& text, UiDrawList::Item& item) {
  item.kind = UiDrawList::Item::Kind::Text;
  item.text = text.text;
  item.fontSize = text.PixelFontSize();
  item.alignment = text.alignment;
  item.fontStyle = text.fontStyle;
  item.wrap = text.wrap;
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene) {
  // Input must exist before the first frame starts, so that it runs before this system does.
  if (Engine::HasCurrent()) Engine::Current().GetSystem<Input>();
}

EventSystem* EventSystem::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().ActiveScene().FindSystem<EventSystem>();
}

// ---- canvases and buttons ----

void EventSystem::AddCanvas(Canvas* canvas) {
  // A canvas added twice keeps its first place, which matters because places in this list break
  // ties between equal sorting orders.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
    canvases_.emplace_back(canvas);
  }
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return c.get() == canvas || !c; });
}

void EventSystem::AddButton(Button* button) {
  if (std::find(buttons_.begin(), buttons_.end(), button) == buttons_.end()) {
    buttons_.emplace_back(button);
  }
}

void EventSystem::RemoveButton(Button* button) {
  std::erase_if(buttons_, [button](const Ref<Button>& b) { return b.get() == button || !b; });
}

// The result is the shared drawn_ list, which the next call clears and refills. Code run from
// inside a loop over it must not reach this method again; DrawnCanvases hands out a copy instead.
const std::vector<Canvas*>& EventSystem::RefreshDrawnCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  drawn_.clear();
  for (const auto& ref : canvases_) {
    Canvas* c = ref.get();
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) drawn_.push_back(c);
  }
  // A stable insertion sort: a handful of canvases, and no buffer to allocate.
  for (std::size_t i = 1; i < drawn_.size(); ++i) {
    Canvas* c = drawn_[i];
    std::size_t j = i;
    // Strictly greater, so equal orders keep the order of enabling: 5a, 0, 5b becomes 0, 5a, 5b.
    for (; j > 0 && drawn_[j - 1]->sortingOrder > c->sortingOrder; --j) drawn_[j] = drawn_[j - 1];
    drawn_[j] = c;
  }
  return drawn_;
}

std::vector<Canvas*> EventSystem::DrawnCanvases() { return RefreshDrawnCanvases(); }

template <class F>
void EventSystem::VisitDrawnGraphics(F&& visit) {
  for (Canvas* canvas : RefreshDrawnCanvases()) VisitGraphics(*canvas->gameObject(), visit);
}

void EventSystem::ForEachDrawnGraphic(const std::function<void(Graphic&)>& visit) {
  VisitDrawnGraphics(visit);
}

void EventSystem::ForEachGraphicOf(Canvas& canvas, const std::function<void(Graphic&)>& visit) {
  VisitGraphics(*canvas.gameObject(), visit);
}

// Later graphics are drawn over earlier ones, so the last hit wins and the walk cannot stop at the
// first. Stale rectangles are laid out as ScreenRect reads them.
Graphic* EventSystem::RaycastTopmost(Vector2 screenPoint) {
  Graphic* top = nullptr;
  VisitDrawnGraphics([&](Graphic& g) {
    if (g.Raycast(screenPoint)) top = &g;
  });
  return top;
}

void EventSystem::LayoutCanvases() {
  laidOutScreen_ = Screen::Generation();
  for (Canvas* canvas : RefreshDrawnCanvases()) canvas->LayoutChanged();
}

void EventSystem::GatherDrawList(UiDrawList& out) {
  // Must come first: it brings the rectangles up to date and fills drawn_, which the loop below
  // reads without rebuilding it.
  LayoutCanvases();
  out.items.clear();
  // The canvases stay as the layout pass found them: drawing order is theirs.
  for (Canvas* canvas : drawn_) {
    const int order = canvas->sortingOrder;
    auto visit = [&](Graphic& g) {
      UiDrawList::Item item;
      item.rect = g.ScreenRect();
      item.color = g.DrawColor();
      item.canvasOrder = order;
      if (const auto* image = ComponentCast<Image>(&g)) {
        Describe(*image, item);
      } else if (const auto* text = ComponentCast<Text>(&g)) {
        if (text->text.empty()) return;
        Describe(*text, item);
      } else {
        return;
      }
      if (item.rect.width <= 0 || item.rect.height <= 0 || item.color.a <= 0) return;
      out.items.push_back(item);
    };
    VisitGraphics(*canvas->gameObject(), visit);
  }
}

// ---- the frame ----

void EventSystem::FrameStart() {
  // A new screen size is laid out before any pointer is matched against the rectangles.
  if (laidOutScreen_ != Screen::Generation()) LayoutCanvases();
  // Releases stay listed until the next frame starts, so IsPointerOverUi can still answer for them
  // during the frame they came in.
  released_.clear();
  const std::vector<PointerInput> inputs = Input::PointerEvents();
  for (const PointerInput& input : inputs) Deliver(input);
}

void EventSystem::VisibilityStep() {
  std::erase_if(buttons_, [](const Ref<Button>& b) { return !b; });
  // Tints come before gathering, because DrawColor and the outline colour multiply them in; the
  // other way round the list would carry the old tint.
  for (const auto& ref : buttons_) ref->RefreshTint();
  GatherDrawList(drawList_);
}

void EventSystem::Deliver(const PointerInput& input) {
  switch (input.kind) {
    case PointerInput::Kind::Down: Down(input); return;
    case PointerInput::Kind::Move: Move(input); return;
    case PointerInput::Kind::Up: Release(input, false); return;
    case PointerInput::Kind::Cancel: Release(input, true); return;
  }
}

EventSystem::PointerState* EventSystem::Find(int id) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [id](const PointerState& p) { return p.id == id; });
  return it != pointers_.end() ? &*it : nullptr;
}

// Looks at pressed pointers, then at those let go in this frame, both with the answer fixed at the
// press, so dragging off a button still counts as over the interface. After that only the mouse is
// tested for hovering; a finger that is not down is over nothing.
bool EventSystem::IsPointerOverUi(int pointerId) const {
  for (const PointerState& p : pointers_) {
    if (p.id == pointerId) return p.overUi;
  }
  for (const auto& [id, overUi] : released_) {
    if (id == pointerId) return overUi;
  }
  if (pointerId != Input::kMousePointerId) return false;
  return const_cast<EventSystem*>(this)->RaycastTopmost(Input::MousePosition()) != nullptr;
}

PointerEventData EventSystem::DataFor(const PointerState& s) const {
  PointerEventData data;
  data.pointerId = s.id;
  data.position = s.position;
  data.delta = s.delta;
  data.pressPosition = s.pressPosition;
  data.dragging = s.dragging;
  data.pointerPress = s.press;
  data.pointerDrag = s.drag;
  data.pointerEnter = s.hit;
  return data;
}

void EventSystem::Down(const PointerInput& input) {
  // A second press of a pointer that is still down (a lost release) ends the first one.
  if (Find(input.pointerId) != nullptr) Release(input, true);
  Graphic* target = RaycastTopmost(input.position);
  GameObject* hit = target != nullptr ? target->gameObject() : nullptr;
  GameObject* down = HandlerObject<IPointerDownHandler>(hit);
  PointerState state;
  state.id = input.pointerId;
  state.position = input.position;
  state.pressPosition = input.position;
  state.hit = hit;
  state.overUi = hit != nullptr;
  // Without a down handler the click handler's object takes the press, so Release can compare it
  // with what is under the pointer then. If a child handles only the down, the child holds the
  // press and a click handler on its parent gets no click.
  state.press = down != nullptr ? down : HandlerObject<IPointerClickHandler>(hit);
  state.drag = HandlerObject<IDragHandler>(hit);
  pointers_.push_back(state);
  PointerEventData data = DataFor(state);
  Execute<IPointerDownHandler>(down, "OnPointerDown",
                               [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(const PointerInput& input) {
  PointerState* s = Find(input.pointerId);
  if (s == nullptr) return;  // a mouse moving with no button down
  s->delta = input.position - s->position;
  s->position = input.position;
  Graphic* target = RaycastTopmost(input.position);
  s->hit = target != nullptr ? target->gameObject() : nullptr;
  GameObject* drag = s->drag.get();
  if (drag == nullptr) return;
  if (!s->dragging) {
    // Measured from the press, not from the last move. With a threshold of 10 and a press at (100,
    // 100), a move to (106, 100) is 6 pixels and waits; one to (106, 108) is 10 and begins the
    // drag.
    if ((input.position - s->pressPosition).Magnitude() < dragThreshold) return;
    s->dragging = true;
    PointerEventData data = DataFor(*s);
    Execute<IBeginDragHandler>(drag, "OnBeginDrag",
                               [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // OnBeginDrag may have led to a change in pointers_, which can move or remove the entry, so it
    // is looked up again before the same move is also delivered as OnDrag.
    s = Find(input.pointerId);
    if (s == nullptr) return;
  }
  PointerEventData data = DataFor(*s);
  Execute<IDragHandler>(s->drag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

// Ends a press in a fixed order: up, click, end of drag. A cancelled press still sends the up and
// the end of a drag, so handlers can leave their pressed state, but no click, and it keeps the
// last known position.
void EventSystem::Release(const PointerInput& input, bool cancelled) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [&](const PointerState& p) { return p.id == input.pointerId; });
  if (it == pointers_.end()) return;
  PointerState state = *it;
  // Removed before the handlers run, which then work from the copy: to them the pointer already
  // counts as released, and they may change the list.
  pointers_.erase(it);
  released_.emplace_back(state.id, state.overUi);
  GameObject* hitNow = nullptr;
  if (!cancelled) {
    state.delta = input.position - state.position;
    state.position = input.position;
    Graphic* target = RaycastTopmost(input.position);
    hitNow = target != nullptr ? target->gameObject() : nullptr;
    state.hit = hitNow;
  }
  PointerEventData data = DataFor(state);
  Execute<IPointerUpHandler>(state.press.get(), "OnPointerUp",
                             [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // Read only after OnPointerUp, which may have destroyed the object.
  GameObject* press = state.press.get();
  if (!cancelled && !state.dragging && press != nullptr &&
      HandlerObject<IPointerClickHandler>(hitNow) == press) {
    Execute<IPointerClickHandler>(press, "OnPointerClick",
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (state.dragging) {
    Execute<IEndDragHandler>(state.drag.get(), "OnEndDrag",
                             [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
}

}  // namespace iron

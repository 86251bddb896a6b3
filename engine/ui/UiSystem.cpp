/*
 * Turns touches into pointer calls and button clicks, and keeps the item list laid out for input
 * and drawing. A touch that begins on an element makes a Press, which stays in presses_ until
 * EndPress removes it. The handler object and the button are looked up once, at the start, so
 * later moves and the end go to the same handler wherever the finger is. A button's pressCount_
 * goes up and down with the presses that hold it.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/WorldSpaceUI.h"

namespace engine {

UiSystem::UiSystem(Engine& engine) : engine_(&engine) { presses_.reserve(10); }

UiSystem& UiSystem::Install(Engine& engine) {
  // A later call returns here, so the roots are gathered only once.
  if (UiSystem* existing = engine.Service<UiSystem>()) return *existing;
  Input::Install(engine);
  UiSystem& ui = engine.InstallService(std::make_unique<UiSystem>(engine));
  engine.AddSystem(ui);
  std::vector<UICanvas*> canvases;
  engine.FindComponents(canvases);
  for (UICanvas* c : canvases) {
    if (c->IsActiveAndEnabled()) ui.AddCanvas(*c);
  }
  // A WorldSpaceUI enabled before this point found no UiSystem to join in its OnEnable, so it is
  // picked up here. A disabled one joins when it is enabled.
  std::vector<WorldSpaceUI*> elements;
  engine.FindComponents(elements);
  for (WorldSpaceUI* w : elements) {
    if (w->IsActiveAndEnabled()) ui.AddWorldSpace(*w);
  }
  return ui;
}

void UiSystem::ObjectDestroyed(SceneObject& object) {
  // Walk watches an object before listing it, so an unwatched one has no entry to look for.
  if (object.IsWatched()) list_.Forget(object);
}

void UiSystem::ReadInput() {
  // Layout comes first so that touches are tested against this frame's rectangles. World-space
  // elements are not projected again here, as they take no touches.
  list_.LayOut();
  HandleTouches();
}

void UiSystem::Draw() {
  // After every late-frame hook: the camera has its final pose for this frame.
  list_.RefreshWorldSpace();
  list_.LayOut();
}

void UiSystem::Refresh() {
  list_.RefreshWorldSpace();
  list_.LayOut();
}

bool UiSystem::IsFingerOnUi(int fingerId) const {
  for (const Press& p : presses_) {
    if (p.finger == fingerId) return true;
  }
  return false;
}

SceneObject* UiSystem::HandlerObjectFor(SceneObject* hit) {
  for (SceneNode* n = hit ? &hit->Node() : nullptr; n; n = n->Parent()) {
    for (const auto& c : n->Object().Components()) {
      if (c->IsActiveAndEnabled() && (c->Families() & kPointerHandlerFamily) != 0) return &n->Object();
    }
  }
  return nullptr;
}

// Climbs from the hit object itself, so a touch on a button's label finds the button. Whether it
// may click is left to CanClick in EndPress.
UIButton* UiSystem::ButtonFor(SceneObject* hit) {
  for (SceneNode* n = hit ? &hit->Node() : nullptr; n; n = n->Parent()) {
    if (UIButton* b = n->Object().GetComponent<UIButton>()) return b;
  }
  return nullptr;
}

void UiSystem::Deliver(SceneObject& object, PointerCall call, const PointerEvent& e) {
  // By index: a handler may add components.
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component* c = object.Components()[i].get();
    // Asked at each component's turn, so one that an earlier handler disabled gets no call.
    if (!c->IsActiveAndEnabled()) continue;
    auto* h = c->As<PointerHandler>();
    if (!h) continue;
    switch (call) {
      case PointerCall::Down:
        engine_->CallHook(*c, "OnPointerDown", [&] { h->OnPointerDown(e); });
        break;
      case PointerCall::Drag:
        engine_->CallHook(*c, "OnDrag", [&] { h->OnDrag(e); });
        break;
      case PointerCall::Up:
        engine_->CallHook(*c, "OnPointerUp", [&] { h->OnPointerUp(e); });
        break;
    }
  }
}

// Ends a press with an up call and perhaps a click. A null touch means the finger vanished or
// began again: the event is then cancelled, at the press position with no movement.
void UiSystem::EndPress(size_t index, const Touch* touch) {
  // Copied and erased before any handler runs, so IsFingerOnUi no longer counts this press during
  // OnPointerUp and the click.
  const Press press = presses_[index];
  presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(index));
  UIButton* button = press.button.Get();
  if (button && button->pressCount_ > 0) --button->pressCount_;

  PointerEvent e;
  e.fingerId = press.finger;
  e.pressPosition = press.pressPosition;
  e.position = touch ? touch->position : press.pressPosition;
  e.delta = touch ? touch->deltaPosition : Vec2{};
  e.canceled = !touch || touch->phase == TouchPhase::Canceled;
  if (SceneObject* o = press.handlerObject.Get()) Deliver(*o, PointerCall::Up, e);
  // The up call comes before the click. The end point is hit-tested anew: sliding off the button
  // gives no click, while sliding off and back on does.
  if (!e.canceled && button && button->CanClick() && ButtonFor(HitTest(e.position)) == button) button->Click();
}

void UiSystem::HandleTouches() {
  const Input* input = engine_->Service<Input>();
  if (!input) return;
  for (Press& p : presses_) p.seen = false;
  const std::vector<Touch>& touches = input->Touches();
  for (size_t ti = 0; ti < touches.size(); ++ti) {
    const Touch t = touches[ti];
    size_t pi = 0;
    while (pi < presses_.size() && presses_[pi].finger != t.index) ++pi;
    const bool pressed = pi < presses_.size();

    if (t.phase == TouchPhase::Began) {
      if (pressed) EndPress(pi, nullptr);  // a finger that began again never ended
      SceneObject* hit = HitTest(t.position);
      // No press is made, so the rest of this touch is ignored even if it slides onto a button.
      if (!hit) continue;
      Press p{t.index, HandlerObjectFor(hit), ButtonFor(hit), t.position, true};
      if (UIButton* b = p.button.Get()) ++b->pressCount_;
      presses_.push_back(p);
      if (SceneObject* o = p.handlerObject.Get()) {
        PointerEvent e;
        e.fingerId = t.index;
        e.position = t.position;
        e.pressPosition = t.position;
        Deliver(*o, PointerCall::Down, e);
      }
      continue;
    }
    if (!pressed) continue;
    // Marks the finger as still reported; presses left unmarked are cancelled after the loop.
    presses_[pi].seen = true;
    if (t.IsUp()) {
      EndPress(pi, &t);
    } else if (t.phase == TouchPhase::Moved) {
      PointerEvent e;
      e.fingerId = t.index;
      e.position = t.position;
      e.delta = t.deltaPosition;
      e.pressPosition = presses_[pi].pressPosition;
      if (SceneObject* o = presses_[pi].handlerObject.Get()) Deliver(*o, PointerCall::Drag, e);
    }
  }
  // A finger the source stopped reporting without an end: its press ends, cancelled.
  for (size_t i = 0; i < presses_.size();) {
    if (presses_[i].seen) {
      ++i;
    } else {
      EndPress(i, nullptr);
    }
  }
}

}  // namespace engine

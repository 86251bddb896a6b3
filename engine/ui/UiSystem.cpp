#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/WorldSpaceUI.h"

namespace engine {

UiSystem::UiSystem(Engine& engine) : engine_(&engine) {
  items_.reserve(64);
  targets_.reserve(64);
  presses_.reserve(10);
}

UiSystem& UiSystem::Install(Engine& engine) {
  if (UiSystem* existing = engine.Service<UiSystem>()) return *existing;
  Input::Install(engine);
  UiSystem& ui = engine.InstallService(std::make_unique<UiSystem>(engine));
  engine.AddSystem(ui);
  std::vector<UICanvas*> canvases;
  engine.FindComponents(canvases);
  for (UICanvas* c : canvases) {
    if (c->IsActiveAndEnabled()) ui.AddCanvas(*c);
  }
  std::vector<WorldSpaceUI*> elements;
  engine.FindComponents(elements);
  for (WorldSpaceUI* w : elements) {
    if (w->IsActiveAndEnabled()) ui.AddWorldSpace(*w);
  }
  return ui;
}

void UiSystem::AddCanvas(UICanvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(UICanvas& canvas) { std::erase(canvases_, &canvas); }

void UiSystem::AddWorldSpace(WorldSpaceUI& element) {
  if (std::find(worldSpace_.begin(), worldSpace_.end(), &element) == worldSpace_.end())
    worldSpace_.push_back(&element);
}

void UiSystem::RemoveWorldSpace(WorldSpaceUI& element) { std::erase(worldSpace_, &element); }

void UiSystem::ReadInput() {
  Collect();
  HandleTouches();
}

void UiSystem::Draw() {
  // After every late-frame hook: the camera has its final pose for this frame.
  for (WorldSpaceUI* w : worldSpace_) w->Refresh();
  Collect();
}

void UiSystem::Refresh() {
  for (WorldSpaceUI* w : worldSpace_) w->Refresh();
  Collect();
}

void UiSystem::Collect() {
  items_.clear();
  targets_.clear();

  // Farthest first, so nearer bars draw over farther ones.
  std::sort(worldSpace_.begin(), worldSpace_.end(), [](const WorldSpaceUI* a, const WorldSpaceUI* b) {
    if (a->Depth() != b->Depth()) return a->Depth() > b->Depth();
    return a->CreationSequence() < b->CreationSequence();
  });
  for (WorldSpaceUI* w : worldSpace_) {
    if (!w->IsShown()) continue;
    const UIRect* own = w->Object().GetComponent<UIRect>();
    Visit(w->Object(), w->RootLayout(own), true, 0);
  }

  std::sort(canvases_.begin(), canvases_.end(), [](const UICanvas* a, const UICanvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->CreationSequence() < b->CreationSequence();
  });
  for (UICanvas* c : canvases_) {
    if (!c->IsActiveAndEnabled()) continue;
    Visit(c->Object(), c->RootLayout(), false, c->sortOrder);
  }
}

void UiSystem::Visit(SceneObject& object, const UILayout& parent, bool worldSpace, int sortOrder) {
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
  UILayout own = parent;
  if (const UIRect* rect = object.GetComponent<UIRect>()) {
    own = rect->LayoutIn(parent);
    if (!own.shown) return;
    const PixelRect screenRect = own.Rect();
    UIButton* button = object.GetComponent<UIButton>();
    if (button && !button->IsActiveAndEnabled()) button = nullptr;
    OnScreenJoystick* joystick = object.GetComponent<OnScreenJoystick>();
    if (joystick && !joystick->IsActiveAndEnabled()) joystick = nullptr;

    UiDrawItem item;
    item.object = &object;
    item.rect = const_cast<UIRect*>(rect);
    item.screenRect = screenRect;
    item.button = button;
    item.joystick = joystick;
    item.worldSpace = worldSpace;
    item.sortOrder = sortOrder;

    bool hasGraphic = false;
    bool takesTouches = button != nullptr || joystick != nullptr;
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i].get();
      if (!c->IsActiveAndEnabled()) continue;
      // Type ids and family bits, not casts: this runs for every component of every element.
      const UIGraphic* graphic = nullptr;
      if (auto* image = c->As<UIImage>()) {
        UiDrawItem d = item;
        d.kind = UiItemKind::Image;
        d.image = image;
        d.color = image->color;
        items_.push_back(d);
        graphic = image;
      } else if (auto* label = c->As<UILabel>()) {
        UiDrawItem d = item;
        d.kind = UiItemKind::Label;
        d.label = label;
        d.color = label->color;
        items_.push_back(d);
        graphic = label;
      } else if ((c->Families() & kUIGraphicFamily) != 0) {
        graphic = c->As<UIGraphic>();
      }
      if (graphic) {
        hasGraphic = true;
        if (graphic->IsRaycastTarget()) takesTouches = true;
      }
      if ((c->Families() & kPointerHandlerFamily) != 0) takesTouches = true;
    }
    if (!hasGraphic && (button || joystick)) {
      UiDrawItem d = item;
      d.kind = button ? UiItemKind::Button : UiItemKind::Joystick;
      d.color = Color::White();
      items_.push_back(d);
    }
    // A collapsed element (scaled to nothing) is not there to touch.
    const bool hasArea = screenRect.Width() > 0.0f && screenRect.Height() > 0.0f;
    if (takesTouches && hasArea && !worldSpace) targets_.push_back({&object, screenRect});
  }
  for (SceneNode* child : object.Node().Children()) {
    SceneObject& o = child->Object();
    // Nested roots are visited in their own turn.
    if (o.GetComponent<UICanvas>() || o.GetComponent<WorldSpaceUI>()) continue;
    Visit(o, own, worldSpace, sortOrder);
  }
}

SceneObject* UiSystem::HitTest(Vec2 screenPoint) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    if (!it->object->ActiveInHierarchy() || it->object->IsDestroyPending()) continue;
    if (it->rect.Contains(screenPoint)) return it->object;
  }
  return nullptr;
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

void UiSystem::EndPress(size_t index, const Touch* touch) {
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

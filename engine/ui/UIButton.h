#pragma once
// A button: a touch that begins on it and ends on it clicks it, calling `onClick` (the editor's
// bindings) and then the listeners added in code, in the order they were added. A button that is
// not interactable, disabled or inactive takes touches (they do not reach what is below it) but
// does not click.

#include "engine/callback/CallbackList.h"
#include "engine/callback/EventList.h"
#include "engine/object/Component.h"

namespace engine {

class UIButton final : public ComponentOf<UIButton> {
 public:
  EventList<> onClick;
  bool interactable = true;

  UIButton() = default;
  // A copy (a clone) starts unpressed.
  UIButton(const UIButton& other)
      : ComponentOf(other), onClick(other.onClick), interactable(other.interactable), listeners_(other.listeners_) {}

  void AddListener(Callback<> listener) { listeners_.Add(std::move(listener)); }
  // Room for `count` more code listeners, made now rather than when they are added.
  void ReserveListeners(std::size_t count) { listeners_.Reserve(count); }
  bool RemoveListener(const Callback<>& listener) { return listeners_.Remove(listener); }
  // Code listeners only; the editor's bindings in onClick stay.
  void RemoveAllListeners() { listeners_.RemoveAll(); }
  std::size_t ListenerCount() const { return listeners_.Count(); }

  // Clicks as a tap would, when it can click.
  void Click();
  bool CanClick() const { return interactable && IsActiveAndEnabled(); }
  // A finger that began on it is still down.
  bool IsPressed() const { return pressCount_ > 0 && IsActiveAndEnabled(); }

 private:
  friend class UiSystem;
  CallbackList<> listeners_;
  int pressCount_ = 0;
};

}  // namespace engine

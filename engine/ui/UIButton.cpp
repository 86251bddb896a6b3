#include "engine/ui/UIButton.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

const RegisterComponent<UIButton> kUIButtonType{"UIButton", [](auto& t) {
  t.Field("onClick", &UIButton::onClick, "Called when a touch that began on the button ends on it");
  t.Field("interactable", &UIButton::interactable, "Clicks (off: still takes touches but does not click)");
  t.Method("Click", &UIButton::Click);
}};

void UIButton::Click() {
  if (!CanClick()) return;
  // A listener that throws ends only its own list's call, as a hook would.
  GetEngine().CallHook(*this, "onClick", [this] { onClick.Invoke(); });
  GetEngine().CallHook(*this, "click listener", [this] { listeners_.Invoke(); });
}

}  // namespace engine

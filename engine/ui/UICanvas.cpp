#include "engine/ui/UICanvas.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiSequence.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const RegisterComponent<UICanvas> kUICanvasType{"UICanvas", [](auto& t) {
  t.Field("sortOrder", &UICanvas::sortOrder);
}};

void UICanvas::OnCreate() { sequence_ = NextUiSequence(); }

void UICanvas::OnEnable() {
  if (UiSystem* ui = GetEngine().Service<UiSystem>()) ui->AddCanvas(*this);
}

void UICanvas::OnDisable() {
  if (UiSystem* ui = GetEngine().Service<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine

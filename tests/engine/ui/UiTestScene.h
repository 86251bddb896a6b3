#pragma once
// A small screen-space UI built in code: an engine with Input and UiSystem, scripted touches and a
// canvas to put elements on.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

// The draw list as "object:kind" names, in order.
inline std::vector<std::string> DrawnNames(const UiSystem& ui) {
  std::vector<std::string> names;
  for (const UiDrawItem& item : ui.DrawList()) {
    const char* kind = item.kind == UiItemKind::Image   ? "image"
                       : item.kind == UiItemKind::Label ? "label"
                       : item.kind == UiItemKind::Button ? "button"
                                                         : "joystick";
    names.push_back(item.object->Name() + ":" + kind);
  }
  return names;
}

struct UiTestScene {
  Engine engine;
  Input& input = Input::Install(engine);
  UiSystem& ui = UiSystem::Install(engine);
  ScriptedTouchSource& touches = input.UseSource<ScriptedTouchSource>();
  SceneObject& canvas = MakeCanvas(engine);

  // The frame the next RunFrame() runs (touch scripts are keyed by frame).
  uint64_t NextFrame() const { return engine.GetTime().FrameCount() + 1; }

  // An element with a UIRect under `parent` (the canvas when null).
  SceneObject& Element(const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size,
                       SceneObject* parent = nullptr) {
    SceneObject& o = engine.CreateObject(name, &(parent ? *parent : canvas).Node());
    o.AddComponent<UIRect>().Set(anchorMin, anchorMax, pivot, position, size);
    return o;
  }
  // An element of `size` whose centre is `centre` from its parent's bottom-left corner.
  SceneObject& Box(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
    return Element(name, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size, parent);
  }

 private:
  static SceneObject& MakeCanvas(Engine& engine) {
    SceneObject& c = engine.CreateObject("Canvas");
    c.AddComponent<UICanvas>();
    return c;
  }
};

}  // namespace engine::test

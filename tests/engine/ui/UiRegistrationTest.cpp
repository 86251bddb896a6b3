// The UI, camera and joystick components as a scene file names them: registered types, editor
// fields by name, enums by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/LoadError.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldSpaceUI.h"

namespace engine {
namespace {

// Files here carry no references.
struct NoReferences : LoadContext {
  // A field that asks for a reference to be resolved ends the test with an error. The null
  // "handle", "target" and "camera" values used below must therefore be read without coming here.
  void ResolveLater(const nlohmann::json&, std::function<HandleTarget*(SceneObject&)>, std::string what,
                    std::function<void(HandleTarget*)>) override {
    throw LoadError("unexpected reference to " + what);
  }
  // An asset field gets null, so components can be made with no assets loaded.
  DataAsset* ResolveAsset(const nlohmann::json&, std::type_index) override { return nullptr; }
};

// A component made by its registered name with the file's fields.
template <class T>
std::unique_ptr<T> Make(const char* type, const nlohmann::json& fields) {
  // The lookup goes by string, as it does for a scene file, so a type missing from the registry
  // shows up here and not as a compile error.
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  if (!info) throw std::runtime_error(std::string("not registered: ") + type);
  std::unique_ptr<Component> c = info->makeComponent();
  NoReferences ctx;
  for (const auto& [name, value] : fields.items()) {
    const FieldDesc* f = info->FindField(name);
    // An unknown name throws, so each field listed in a test is checked for registration even when
    // no expectation reads its value. The plain runtime_error also keeps a misspelt name from
    // passing as the LoadError that some tests expect.
    if (!f) throw std::runtime_error("no field " + name);
    // Fields are read one by one into the same component, and those not listed keep the values the
    // component was made with.
    f->read(c.get(), value, ctx);
  }
  // The cast is unchecked, so T has to be the type registered under the given name. release()
  // hands ownership to the new pointer; with get() both pointers would delete the component.
  return std::unique_ptr<T>(static_cast<T*>(c.release()));
}

TEST(UiRegistration, EditorFieldsReadByName) {
  // Vectors are written as plain number arrays, and whole numbers must be accepted for float
  // members.
  auto rect = Make<UIRect>("UIRect", {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}},
                                      {"anchoredPosition", {0, -40}}, {"sizeDelta", {-20, 120}}});
  EXPECT_EQ(rect->anchorMax, (Vec2{1, 1}));
  EXPECT_EQ(rect->sizeDelta, (Vec2{-20, 120}));

  // One image covers several value forms: a colour as a hex string, enums by their names, a number
  // and a boolean.
  auto image = Make<UIImage>("UIImage", {{"color", "#FF0000"}, {"sprite", "bar"}, {"type", "Filled"},
                                         {"fillMethod", "Horizontal"}, {"fillAmount", 0.25}, {"raycastTarget", false}});
  EXPECT_EQ(image->type, UIImageType::Filled);
  EXPECT_EQ(image->color, Color::Red());
  EXPECT_FALSE(image->raycastTarget);

  // The text is stored with its tags, and PlainText() strips them after loading just as it does
  // for text set in code.
  auto label = Make<UILabel>("UILabel", {{"text", "<b>Level</b> 1"}, {"fontSize", 48}, {"alignment", "Left"}});
  EXPECT_EQ(label->PlainText(), "Level 1");
  EXPECT_EQ(label->alignment, UITextAlignment::Left);

  auto stick = Make<OnScreenJoystick>("OnScreenJoystick", {{"axisOptions", "Horizontal"}, {"snapX", true},
                                                           {"deadZone", 0.1}, {"handleRange", 0.8}, {"handle", nullptr}});
  EXPECT_EQ(stick->axisOptions, JoystickAxisOptions::Horizontal);
  EXPECT_TRUE(stick->snapX);

  // An event list with no entries is a valid value and needs no reference to be resolved.
  auto button = Make<UIButton>("UIButton", {{"interactable", false}, {"onClick", nlohmann::json::array()}});
  EXPECT_FALSE(button->interactable);

  auto canvas = Make<UICanvas>("UICanvas", {{"sortOrder", 3}});
  EXPECT_EQ(canvas->sortOrder, 3);

  auto floating = Make<WorldSpaceUI>("WorldSpaceUI", {{"offset", {0, 2, 0}}, {"referenceDistance", 4},
                                                      {"target", nullptr}, {"camera", nullptr}});
  EXPECT_EQ(floating->offset, (Vec3{0, 2, 0}));

  auto camera = Make<Camera>("Camera", {{"fieldOfView", 50}, {"nearClipPlane", 0.1}, {"farClipPlane", 200},
                                        {"orthographic", true}, {"orthographicSize", 16}});
  EXPECT_TRUE(camera->orthographic);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 16);
}

TEST(UiRegistration, AWrongValueIsALoadError) {
  // The field exists and the value is a string, as an enum expects, but it names no enumerator.
  // Reading must fail and not fall back to a default.
  EXPECT_THROW(Make<OnScreenJoystick>("OnScreenJoystick", {{"axisOptions", "Diagonal"}}), LoadError);
  // Here the value has the wrong JSON type, a string where a pair of numbers is needed.
  EXPECT_THROW(Make<UIRect>("UIRect", {{"pivot", "middle"}}), LoadError);
}

TEST(UiRegistration, LabelsTakeTheirTextFromAnEventList) {
  const TypeInfo* info = TypeRegistry::Instance().Find("UILabel");
  // Both pointers are asserted before use, so a missing registration fails the test without a null
  // dereference.
  ASSERT_NE(info, nullptr);
  const MethodDesc* setText = info->FindMethod("SetText");
  ASSERT_NE(setText, nullptr);
  // An event entry finds the method by name, and the arity tells how many arguments it has to
  // supply.
  EXPECT_EQ(setText->arity, 1);
}

}  // namespace
}  // namespace engine

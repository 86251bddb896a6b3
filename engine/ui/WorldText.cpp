/*
 * Reads and writes a world text's anchored position straight on its node's local position, with no
 * copy kept, and gives label code one pair of functions that picks between a WorldText and a
 * UIRect.
 */
#include "engine/ui/WorldText.h"

#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"

namespace engine {

const RegisterComponent<WorldText> kWorldTextType{"WorldText", [](auto&) {}};

Vec2 WorldText::AnchoredPosition() const {
  const Vec3 p = Node().LocalPosition();
  return {p.x, p.y};
}

void WorldText::SetAnchoredPosition(Vec2 position) {
  // Read first so that z can be written back: a node at (1, 2, 5) set to (3, 4) ends at (3, 4, 5).
  const Vec3 p = Node().LocalPosition();
  Node().SetLocalPosition({position.x, position.y, p.z});
}

UILabel* WorldText::Label() const { return Object().GetComponent<UILabel>(); }

Vec2 LabelPosition(SceneObject& label) {
  // Asked before the UIRect, as a world text's object carries a rect as well.
  if (const WorldText* w = label.GetComponent<WorldText>()) return w->AnchoredPosition();
  return UIRect::Of(label).AnchoredPosition();
}

void PlaceLabel(SceneObject& label, Vec2 anchoredPosition) {
  if (WorldText* w = label.GetComponent<WorldText>()) {
    w->SetAnchoredPosition(anchoredPosition);
    return;
  }
  UIRect::Of(label).SetAnchoredPosition(anchoredPosition);
}

}  // namespace engine

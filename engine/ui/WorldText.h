#pragma once
// A text that stands in the world, such as an amount that rises where a coin was collected. Its
// object carries a WorldSpaceUI that floats over the object's own node, a UIRect (the text's box,
// in pixels) and the UILabel that is drawn. Its anchored position is the node's local (x, y), in
// the units of its parent node, so code that places labels by anchored position places a world
// text the same way: PlaceLabel and LabelPosition take either kind.

#include "engine/math/Vec2.h"
#include "engine/object/Component.h"

namespace engine {

class SceneObject;
class UILabel;

class WorldText final : public ComponentOf<WorldText> {
 public:
  Vec2 AnchoredPosition() const;
  // z is left as it is.
  void SetAnchoredPosition(Vec2 position);
  // The label on the same object, or null.
  UILabel* Label() const;
};

// The anchored position of a label's object: its WorldText's when it has one, else its UIRect's
// (one is added when missing, as UIRect::Of does).
Vec2 LabelPosition(SceneObject& label);
void PlaceLabel(SceneObject& label, Vec2 anchoredPosition);

}  // namespace engine

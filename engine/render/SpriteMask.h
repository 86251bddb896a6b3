#pragma once
// A sprite-shaped window for sprite drawers that ask for one (their mask interaction): it is not
// drawn itself; the pixels of its sprite whose alpha is above `alphaCutoff` make the area inside
// the masks, placed like a SpriteDrawer's sprite at its node.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteMask final : public ComponentOf<SpriteMask> {
 public:
  // Editor fields.
  Ref<Sprite> sprite;
  float alphaCutoff = 0.2f;
};

}  // namespace engine

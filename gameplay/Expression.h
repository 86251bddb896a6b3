#pragma once
// An expression's picture. Declared for designers' data; no operation reads it.

#include "engine/object/Handle.h"
#include "engine/render/Sprite.h"

namespace com::orvane::gameplay {

struct Expression {
  engine::Ref<engine::Sprite> expressionSprite;
};

}  // namespace com::orvane::gameplay

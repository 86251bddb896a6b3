#pragma once
// One line of a dialogue: its speaker, emoji, text colour ((0, 0, 0, 0) reads as black) and text.

#include <string>

#include "engine/math/Color.h"
#include "engine/object/Handle.h"
#include "engine/render/Sprite.h"
#include "gameplay/DialougeTag.h"

namespace com::orvane::gameplay {

struct DialougeScript {
  DialougeTag dialougeTag = DialougeTag::Player;
  engine::Ref<engine::Sprite> expression;
  engine::Color speechColor = engine::Color::Clear();
  std::string speech;
};

}  // namespace com::orvane::gameplay

#pragma once
// The paint showcase: two walls a finger paints decals into (square cells on a brick wall, soft
// circles on tiles), a card that splats land on (by tap or button) and leave from, and a day of
// sunlight over a lit block. Buttons bind to the framework components' own methods where those
// take no argument or one, and to this component for the rest; a label writes the state.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/ui/UILabel.h"
#include "gameplay/DayNightCycleLighting.h"
#include "gameplay/DecylerController.h"
#include "gameplay/DecyleUsingSpriteMaskController.h"

namespace com::orvane::gameplay {

class PaintShowcase final : public engine::ComponentOf<PaintShowcase> {
 public:
  // Editor values.
  engine::Ref<DecylerController> squareWall;
  engine::Ref<DecylerController> circleWall;
  engine::Ref<DecyleUsingSpriteMaskController> splats;
  engine::Ref<engine::Sprite> splatCardSprite;
  engine::Ref<DayNightCycleLighting> daylight;
  engine::Ref<engine::UILabel> statusText;
  float dayLength = 10.0f;
  int splatsPerPress = 3;

  // A few splats at random places on the card.
  void Splat();
  void StartDay();
  // The lighting of one moment of the day, at once (0 sunrise, 0.5 noon, 1 sunset).
  void ShowDayAt(float progress);

  void OnFirstFrame() override;
  // A finger that comes down on the card places a splat under it.
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  DecyleUsingSpriteMaskController* Splats() const;
  void RefreshStatus();

  long long m_StatusKey = -1;
};

}  // namespace com::orvane::gameplay

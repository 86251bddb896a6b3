#pragma once
// One step tutorial of the TutorialManager: what it shows, what it switches, and how it completes
// (by a call from the game, by a tap when swipeDirection is (0, 0), else by a swipe along it).

#include <string>
#include <vector>

#include "engine/callback/EventList.h"
#include "engine/math/Vec2.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/UILabel.h"

namespace com::orvane::gameplay {

struct Tutorial {
  float initialDelay = 0.0f;  // seconds of game time, 0 to 10
  std::string name;
  std::string tutorialText;
  engine::Ref<engine::UILabel> tutorialTextReference;
  std::vector<engine::Ref<engine::SceneObject>> activeObject;    // on while it runs
  std::vector<engine::Ref<engine::SceneObject>> deactiveObject;  // off while it runs
  bool breakByCallback = false;
  engine::Vec2 swipeDirection;  // only the sign of each component counts
  engine::EventList<> OnTutorialStart;
  engine::EventList<> OnTutorialEnd;
  // Built from the name and the index, not authored.
  std::string TRACE_ID_FOR_COMPLETE;
};

}  // namespace com::orvane::gameplay

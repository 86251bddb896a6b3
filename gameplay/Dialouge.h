#pragma once
// A named dialogue: its lines in the order they are spoken.

#include <string>
#include <vector>

#include "gameplay/DialougeScript.h"

namespace com::orvane::gameplay {

struct Dialouge {
  std::string dialougeName;
  std::vector<DialougeScript> dialougeScripts;
};

}  // namespace com::orvane::gameplay

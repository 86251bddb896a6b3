#pragma once
// Who speaks a line of a dialogue.

namespace com::orvane::gameplay {

enum class DialougeTag { Player = 0, NPC = 1, Random = 2 };

}  // namespace com::orvane::gameplay

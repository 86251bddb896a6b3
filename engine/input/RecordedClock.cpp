/*
 * Each call steps to the next recorded frame, starting at 1.
 */
#include "engine/input/RecordedClock.h"

#include "engine/input/InputRecording.h"

namespace engine {

double ReplayClock::NextFrameDelta() { return replay_.DeltaOf(++frame_); }

}  // namespace engine

#pragma once
// What a graph read from a file must hold together: every transition names states that exist and
// tests parameters that are declared (a state's speed parameter counts as declared), the default
// state exists, and no clip has a negative length. The animator would only warn and drop such
// parts at run time; a file that has them is refused when it is read.

#include "engine/animation/AnimatorGraph.h"

namespace engine {

// Throws LoadError naming the first offending entry (".transitions[3].to").
void CheckAnimatorGraph(const AnimatorGraph& graph);

// Throws LoadError for a negative or non-finite clip length.
void CheckClipLength(const AnimationClipData& clip);

}  // namespace engine

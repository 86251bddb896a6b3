/*
 * Looks for the first broken part of a graph and throws a LoadError carrying its path, in the
 * order default state, inline clips, transitions. Nothing is changed or repaired. The path lets a
 * loader print where the problem sits, for example AnimatorGraphAsset.transitions[3].to.
 */
#include "engine/animation/AnimatorGraphCheck.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/reflect/LoadError.h"

namespace engine {
namespace {

bool HasState(const AnimatorGraph& g, const std::string& name) {
  return std::any_of(g.states.begin(), g.states.end(), [&](const AnimatorState& s) { return s.name == name; });
}

bool HasParameter(const AnimatorGraph& g, const std::string& name) {
  return std::any_of(g.parameters.begin(), g.parameters.end(), [&](const AnimatorParameter& p) { return p.name == name; }) ||
         std::any_of(g.states.begin(), g.states.end(), [&](const AnimatorState& s) { return s.speedParameter == name; });
}

std::string Indexed(const char* list, size_t i) { return std::string(".") + list + "[" + std::to_string(i) + "]"; }

}  // namespace

void CheckClipLength(const AnimationClipData& clip) {
  // The finite test is needed besides the comparison, since NaN < 0 is false and would pass. A
  // length of 0 is accepted.
  if (!std::isfinite(clip.length) || clip.length < 0.0f) {
    std::ostringstream found;
    found << clip.length;
    throw LoadError("a clip length is 0 (the time of its last key or event) or more, found " + found.str(), ".length");
  }
}

void CheckAnimatorGraph(const AnimatorGraph& g) {
  if (!g.defaultState.empty() && !HasState(g, g.defaultState)) {
    throw LoadError("the default state \"" + g.defaultState + "\" does not exist", ".defaultState");
  }
  for (size_t i = 0; i < g.states.size(); ++i) {
    try {
      CheckClipLength(g.states[i].inlineClip);
    } catch (const LoadError& e) {
      // CheckClipLength knows only ".length"; the state's index is added here, giving
      // .states[2].inlineClip.length for the third state.
      throw e.Within(Indexed("states", i) + ".inlineClip");
    }
  }
  for (size_t i = 0; i < g.transitions.size(); ++i) {
    const AnimatorTransition& t = g.transitions[i];
    const std::string at = Indexed("transitions", i);
    // An any-state transition may carry any `from`, even an unknown name, because it is not looked
    // up.
    if (!t.anyState && !HasState(g, t.from)) {
      throw LoadError("the state \"" + t.from + "\" does not exist", at + ".from");
    }
    if (!HasState(g, t.to)) throw LoadError("the state \"" + t.to + "\" does not exist", at + ".to");
    for (size_t c = 0; c < t.conditions.size(); ++c) {
      const std::string& parameter = t.conditions[c].parameter;
      if (!HasParameter(g, parameter)) {
        throw LoadError("the parameter \"" + parameter + "\" is not declared", at + Indexed("conditions", c) + ".parameter");
      }
    }
  }
}

}  // namespace engine

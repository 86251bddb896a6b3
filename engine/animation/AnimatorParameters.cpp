/*
 * Keeps one animator's parameter values in a flat list searched by hashed name. Require turns an
 * id into an index for At, checking the type; since Declare only appends, an index stays good
 * until the next Reset.
 */
#include "engine/animation/AnimatorParameters.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

const char* ParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

void AnimatorParameters::Reset(const std::vector<AnimatorParameter>& declared, std::string owner) {
  values_.clear();
  warned_.clear();
  owner_ = std::move(owner);
  for (const AnimatorParameter& p : declared) Declare(p);
}

void AnimatorParameters::Declare(const AnimatorParameter& p) {
  const int id = ParameterId(p.name);
  // The first declaration wins: declaring a name again keeps its type and current value.
  if (IndexOf(id) >= 0) return;
  Value v;
  v.id = id;
  v.name = p.name;
  v.type = p.type;
  v.f = p.defaultFloat;
  v.i = p.defaultInt;
  v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
  values_.push_back(std::move(v));
}

int AnimatorParameters::IndexOf(int id) const {
  for (size_t i = 0; i < values_.size(); ++i) {
    if (values_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorParameters::Require(int id, AnimatorParameterType type, std::string_view name) {
  const int index = IndexOf(id);
  if (index >= 0 && values_[static_cast<size_t>(index)].type == type) return index;
  // One warning per id until Reset, whichever of the two problems came first, so a lookup made
  // every frame does not flood the log.
  if (std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
    warned_.push_back(id);
    // Calls by id have no name to print, so they show as #123 instead of 'Speed'.
    const std::string label = name.empty() ? '#' + std::to_string(id) : '\'' + std::string(name) + "'";
    if (index < 0) {
      Log::Warning("Animator on " + owner_ + ": parameter " + label + " does not exist");
    } else {
      Log::Warning("Animator on " + owner_ + ": parameter " + label + " is a " +
                   ParameterTypeName(values_[static_cast<size_t>(index)].type) + ", not a " + ParameterTypeName(type));
    }
  }
  return -1;
}

}  // namespace engine

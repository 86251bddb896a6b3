#pragma once
// The parameter values of one animator, found by the id of their name (Animator::StringToHash).
// A name that is not declared, or that is declared with another type, logs one warning per
// animator and name and is otherwise ignored (reads give 0 / false).

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorGraph.h"

namespace engine {

// FNV-1a, 32 bits, as a signed id; stable across runs and platforms.
constexpr int ParameterId(std::string_view name) {
  unsigned int h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

class AnimatorParameters {
 public:
  struct Value {
    int id = 0;
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float f = 0.0f;
    int i = 0;
    bool b = false;  // bools and triggers
  };

  // Replaces the set with the declared parameters at their defaults. `owner` names the animator in
  // warnings.
  void Reset(const std::vector<AnimatorParameter>& declared, std::string owner);
  // Adds a parameter unless one of that name exists.
  void Declare(const AnimatorParameter& p);

  // The index of the parameter with this id, or -1.
  int IndexOf(int id) const;
  // The index of a parameter of this id and type; -1 (after one warning) otherwise. `name` is used
  // in the warning when given; calls by id print the id.
  int Require(int id, AnimatorParameterType type, std::string_view name);

  Value& At(int index) { return values_[static_cast<size_t>(index)]; }
  const Value& At(int index) const { return values_[static_cast<size_t>(index)]; }
  int Count() const { return static_cast<int>(values_.size()); }

 private:
  std::vector<Value> values_;
  std::vector<int> warned_;
  std::string owner_;
};

const char* ParameterTypeName(AnimatorParameterType type);

}  // namespace engine

#pragma once
// Small builders shared by the combat tests: animators that declare the game's parameters, so
// tests can read which trigger a component set.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/object/SceneObject.h"

namespace combat_test {

inline engine::Animator& AddAnimator(engine::SceneObject& object, std::initializer_list<const char*> triggers,
                                     std::initializer_list<const char*> floats = {},
                                     std::initializer_list<const char*> bools = {}) {
  engine::AnimatorGraph g;
  auto add = [&](const char* name, engine::AnimatorParameterType type, float def = 0.0f) {
    engine::AnimatorParameter p;
    p.name = name;
    p.type = type;
    p.defaultFloat = def;
    g.parameters.push_back(p);
  };
  for (const char* t : triggers) add(t, engine::AnimatorParameterType::Trigger);
  for (const char* f : floats) add(f, engine::AnimatorParameterType::Float, 1.0f);
  for (const char* b : bools) add(b, engine::AnimatorParameterType::Bool);
  engine::Animator& a = object.AddComponent<engine::Animator>();
  a.SetGraph(std::move(g));
  return a;
}

// The names among `names` whose trigger is set, in the order given; clears them.
inline std::vector<std::string> TakeTriggers(engine::Animator& a, std::initializer_list<std::string_view> names) {
  std::vector<std::string> set;
  for (std::string_view n : names) {
    if (a.GetTrigger(n)) {
      set.emplace_back(n);
      a.ResetTrigger(n);
    }
  }
  return set;
}

// The enemy animator's parameters.
inline engine::Animator& AddEnemyAnimator(engine::SceneObject& object) {
  return AddAnimator(object, {"walk", "run", "dance0", "dance1", "dance2", "hitex0", "hitex1", "hitex2", "hitex3",
                              "hitex4", "hitex5", "hitpose0", "hitpose1", "hitpose2", "idle", "punch", "kick",
                              "dance", "hitpose"});
}

inline std::vector<std::string> TakeEnemyTriggers(engine::Animator& a) {
  return TakeTriggers(a, {"walk", "run", "dance0", "dance1", "dance2", "hitex0", "hitex1", "hitex2", "hitex3",
                          "hitex4", "hitex5", "hitpose0", "hitpose1", "hitpose2"});
}

}  // namespace combat_test

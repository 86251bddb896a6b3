#pragma once
// A call made by a clip at one of its times: `method` is a bindable method (registered with
// t.Method) of a component on the animator's object; a method with one parameter gets `arg`, read
// like a scene file's event argument. The game's clips name, for example, "PunchEvent".

#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Any file value, kept as written; null when the event passes none.
struct AnimationEventArg {
  nlohmann::json value;

  AnimationEventArg() = default;
  AnimationEventArg(nlohmann::json v) : value(std::move(v)) {}
  bool HasValue() const { return !value.is_null(); }
};

struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string method;
  AnimationEventArg arg;
};

template <>
struct FieldCodec<AnimationEventArg> {
  static constexpr bool kHasReferences = false;
  static void Read(AnimationEventArg& out, const nlohmann::json& v, LoadContext&) { out.value = v; }
  static nlohmann::json Write(const AnimationEventArg& a) { return a.value; }
};

}  // namespace engine

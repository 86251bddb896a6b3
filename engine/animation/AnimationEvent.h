#pragma once
// A call made by a clip at one of its times: `method` is a bindable method (registered with
// t.Method) of a component on the animator's object; a method with one parameter gets `arg`, read
// like a scene file's event argument. The game's clips name, for example, "PunchEvent".

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Any file value, kept as written; none when the event passes none (or null). Held behind a
// pointer so that clips and animators compile without the JSON library; copies share the value.
class AnimationEventArg {
 public:
  AnimationEventArg() = default;
  AnimationEventArg(const nlohmann::json& v);
  bool HasValue() const { return value_ != nullptr; }
  // The value; only when HasValue().
  const nlohmann::json& Value() const { return *value_; }

 private:
  std::shared_ptr<const nlohmann::json> value_;
};

struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string method;
  AnimationEventArg arg;
};

// Read and written as the file value itself (AnimationEvent.cpp).
template <>
struct CodecOf<AnimationEventArg> {
  static const ValueCodec& Get();
};

}  // namespace engine

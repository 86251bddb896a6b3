/*
 * Builds event arguments from JSON and supplies the codec that reads and writes them.
 */
#include "engine/animation/AnimationEvent.h"

#include <nlohmann/json.hpp>

namespace engine {

AnimationEventArg::AnimationEventArg(const nlohmann::json& v)
    : value_(v.is_null() ? nullptr : std::make_shared<const nlohmann::json>(v)) {}

const ValueCodec& CodecOf<AnimationEventArg>::Get() {
  static constexpr ValueCodec kCodec{
      [](void* out, const nlohmann::json& v, LoadContext&) { *static_cast<AnimationEventArg*>(out) = v; },
      [](const void* in, nlohmann::json& out) {
        const auto& arg = *static_cast<const AnimationEventArg*>(in);
        // No value is written as null, which the constructor turns back into no value.
        out = arg.HasValue() ? arg.Value() : nlohmann::json();
      },
      nullptr};
  return kCodec;
}

}  // namespace engine

#pragma once
// A live bubble of the CharacterExpressionController: whose it is, where it floats, how long it
// has left, and who to tell when it leaves.

#include "engine/callback/Callback.h"
#include "engine/math/Vec3.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"

namespace com::orvane::gameplay {

class ChacterExpressionAttribute;

struct ActiveExpression {
  bool flagedForDispose = false;
  float duration = 0.0f;  // seconds of game time left
  engine::Vec3 displacement;
  engine::NodeRef customerTransformReference;
  engine::NodeRef expressionUI;
  engine::Ref<ChacterExpressionAttribute> expressionAttribute;
  engine::Callback<> OnCustomerExpressionComplete;
};

}  // namespace com::orvane::gameplay

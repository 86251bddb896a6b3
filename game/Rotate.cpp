/*
 * Reads the node's angles once on the first frame, then adds to its own copy and writes all three
 * back every frame.
 */
#include "game/Rotate.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

void Rotate::OnFirstFrame() { angle = Node().EulerAngles(); }

void Rotate::OnUpdate() {
  angle.y += GetEngine().GetTime().GameDelta() * 100.0f;
  Node().SetEulerAngles(angle);
}

namespace {

const engine::RegisterComponent<Rotate> kRotateType{"Rotate", [](auto&) {}};

}  // namespace

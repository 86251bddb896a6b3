/*
 * While the pointer is held, each frame turns the direction from the press point to the pointer
 * into pitch on this node and yaw on the body node. The press point is stored on the frame of the
 * press and read on the held frames after it, so the view keeps turning while the pointer rests
 * away from that point. The body is turned first and only then checked against limits chosen by
 * the current level.
 */
#include "game/MouseLook.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/object/SceneNode.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/OnScreenJoystick.h"
#include "game/Gameplay.h"
#include "game/LevelManager.h"

namespace {

// The sector tests read the rotation's y component as it stands (sin(yaw / 2) for a pure yaw, so a
// body at yaw 200 reads 0.98 and is snapped to +36).
float YawHalfSine(engine::Quat q) { return q.y; }

}  // namespace

engine::Vec3 MouseLook::GetCameraRotation() const { return Node().LocalEulerAngles(); }

void MouseLook::OnUpdate() {
  const Gameplay* gameplay = Gameplay::Instance.Get();
  if (!gameplay || !gameplay->isGameRunning) return;
  const engine::Input* input = GetEngine().Service<engine::Input>();
  if (!input) return;

  const engine::Vec2 pointer = input->PointerPosition();
  if (input->PointerPressedThisFrame()) initPos = {pointer.x, pointer.y, 0.0f};
  if (!input->PointerHeld()) return;

  // Only the direction from the press point counts, not how far the pointer went.
  const engine::Vec3 u = (engine::Vec3{pointer.x, pointer.y, 0.0f} - initPos).Normalized();
  const float dt = GetEngine().GetTime().GameDelta();
  const float mx = u.x * mouseSensitivity * dt;
  const float my = u.y * mouseSensitivity * dt;
  // The pitch is kept here and written whole, so the first held frame replaces whatever pitch the
  // node had. At sensitivity 100 and a 0.02 s frame, u.y = 1 takes off 2 degrees.
  xRotation = engine::math::Clamp(xRotation - my, -10.0f, 20.0f);
  yRotation -= mx;
  Node().SetLocalEulerAngles({xRotation, 0.0f, 0.0f});

  engine::SceneNode* body = playerBody.Get();
  if (!body) return;
  body->RotateAroundWorldAxis(engine::Vec3::Up(), mx);

  LevelManager* levels = LevelManager::Instance();
  const int level = levels ? levels->GetCurrentLevel() : 1;
  if (level % 3 != 0) {
    // 0.32 is passed at a yaw of about 37.3 degrees; the snap to 36 reads 0.309, back inside the
    // limit.
    if (YawHalfSine(body->Rotation()) > 0.32f) body->SetEulerAngles({0.0f, 36.0f, 0.0f});
    if (YawHalfSine(body->Rotation()) < -0.32f) body->SetEulerAngles({0.0f, -36.0f, 0.0f});
  } else {
    // Every third level faces sideways: yaw 0 reads 0 and goes to 58, which reads 0.485 and
    // passes.
    if (YawHalfSine(body->Rotation()) < 0.48f) body->SetEulerAngles({0.0f, 58.0f, 0.0f});
    if (YawHalfSine(body->Rotation()) > 0.88f) body->SetEulerAngles({0.0f, 122.0f, 0.0f});
  }
}

namespace {

const engine::RegisterComponent<MouseLook> kMouseLookType{"MouseLook", [](auto& t) {
  t.Field("mouseSensitivity", &MouseLook::mouseSensitivity,
      "Degrees per second turned while held, towards where the pointer is from where it was pressed");
  t.Field("playerBody", &MouseLook::playerBody,
      "The body node that yaws with the look; its yaw is kept within the level's sector");
  t.Field("variableJoystick", &MouseLook::variableJoystick, "Not read by the game");
  t.Field("initPos", &MouseLook::initPos, "Where the pointer was pressed, in pixels (set by the game)");
}};

}  // namespace

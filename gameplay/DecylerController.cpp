/*
 * Two drivers feed decals through PaintAt into the copy held in m_Picture. RandomDecyle makes a
 * new copy when it starts and then paints on a timer. Touches pass in two stages: OnUpdate records
 * the finger's state, and OnFixedStep casts a ray from that state and paints. Both drivers share
 * the copy, so starting the random mode discards earlier touch painting, while touch painting
 * makes a copy only when none exists. MakeFreshCopy depends on the SpriteDrawer that OnCreate
 * looks up.
 */
#include "gameplay/DecylerController.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<DecylerController> kDecylerControllerType{"DecylerController", [](auto& t) {
  t.Field("isUseEmbededTouchControl", &DecylerController::isUseEmbededTouchControl, "read touches and paint under the finger");
  t.Field("decyleForTexture", &DecylerController::decyleForTexture, "the preparer whose container holds this texture's grid");
  t.Field("delayOfRandomDecyle", &DecylerController::delayOfRandomDecyle, "game seconds between random decals");
  t.Field("decyleColor", &DecylerController::decyleColor, "decal colours are drawn from it");
  t.Field("cameraRefeference", &DecylerController::cameraRefeference, "the camera touches are seen through (else the main one)");
  t.Field("defaultSpriteToDecyle", &DecylerController::defaultSpriteToDecyle, "the picture that is copied and painted on");
  t.Field("touchDecyleTextureIndex", &DecylerController::touchDecyleTextureIndex,
          "the container entry touch painting uses");
  t.Method("StartRandomDecyle", &DecylerController::StartRandomDecyle);
  t.Method("StopRandomDecyle", &DecylerController::StopRandomDecyle);
  t.Method("EnableDecycle", &DecylerController::EnableDecycle);
  t.Method("DisableDecycle", &DecylerController::DisableDecycle);
}};

engine::Vec3 OnScreen(engine::Vec2 p) { return {p.x, p.y, 0.0f}; }

}  // namespace

void DecylerController::OnCreate() {
  m_TransformReference = &Node();
  m_SpriteRendererReference = Object().GetComponent<engine::SpriteDrawer>();
  if (engine::Camera* camera = cameraRefeference.Get()) m_CameraTransformReference = &camera->Node();
}

// Gates touch painting only: OnFixedStep tests the flag, while the random routine runs without
// looking at it.
void DecylerController::EnableDecycle() { m_IsDecyleEnabled = true; }
void DecylerController::DisableDecycle() { m_IsDecyleEnabled = false; }

// m_StartingRoutine covers the time inside StartRoutine, when the new id has not been stored yet
// and m_RandomRoutine still names the earlier routine.
bool DecylerController::IsRandomDecyleRunning() const {
  // A routine ended by its object's deactivation never cleared the flag.
  return m_IsRandomDecyleControllerRunning && (m_StartingRoutine || GetEngine().Routines().IsRunning(m_RandomRoutine));
}

void DecylerController::StartRandomDecyle() {
  if (IsRandomDecyleRunning()) return;
  // A stopped routine still waiting out its delay must not wake up beside the new one.
  if (GetEngine().Routines().IsRunning(m_RandomRoutine)) StopRoutine(m_RandomRoutine);
  m_IsRandomDecyleControllerRunning = true;
  m_StartingRoutine = true;
  const engine::RoutineId id = StartRoutine(RandomDecyle());
  m_StartingRoutine = false;
  m_RandomRoutine = id;
}

// Only clears the flag. The routine reads it when its current wait ends, so it can stay alive for
// up to one delay without painting again.
void DecylerController::StopRandomDecyle() { m_IsRandomDecyleControllerRunning = false; }

// On failure the copy already shown stays as it was, because the inputs are checked before
// anything is replaced.
bool DecylerController::MakeFreshCopy() {
  const engine::Sprite* source = defaultSpriteToDecyle.Get();
  const engine::Texture* picture = source ? source->texture.Get() : nullptr;
  engine::SpriteDrawer* drawer = m_SpriteRendererReference.Get();
  if (!picture || !drawer) {
    engine::Log::Error("DecylerController: needs defaultSpriteToDecyle with a picture and a sprite renderer");
    return false;
  }
  auto copy = std::make_unique<engine::Texture>(picture->Width(), picture->Height());
  copy->CopyPixels(*picture);
  // The mean of the two sides sets the scale, so width and height in units add up to 2 at any
  // resolution: a 300 by 100 picture gets 200 pixels per unit and measures 1.5 by 0.5 units. A
  // picture without size falls back to 1, which avoids a zero scale.
  const float pixelsPerUnit = static_cast<float>(picture->Width() + picture->Height()) * 0.5f;
  auto sprite = engine::Sprite::WholeOf(*copy, pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f);
  drawer->sprite = sprite.get();
  // The old copy goes only after the renderer shows the new one.
  m_Picture.sprite = std::move(sprite);
  // The sprite is replaced before this line because the old one was built over the old texture,
  // which is destroyed here.
  m_Picture.texture = std::move(copy);
  m_DecalsPainted = 0;
  return true;
}

// The position is a texture coordinate, not a pixel or world position. An index without an entry
// is dropped without a log, and m_DecalsPainted rises only when PaintDecal reports success.
void DecylerController::PaintAt(engine::Vec2 position, engine::Color color, int textureIndex) {
  DecyleForTexture* painter = decyleForTexture.Get();
  engine::Texture* texture = m_Picture.texture.get();
  if (!painter || !texture) return;
  const DecyleTexturesContainer* container = painter->decyleTextureContainer.Get();
  const DecyleTextureInfo* entry = container ? container->Entry(textureIndex) : nullptr;
  if (!entry) {
    if (!container) engine::Log::Error("DecylerController: the painter has no container");
    return;
  }
  if (DecyleForTexture::PaintDecal(*entry, *texture, position, color, painter->colorSaturation)) ++m_DecalsPainted;
}

engine::FrameRoutine DecylerController::RandomDecyle() {
  if (!MakeFreshCopy()) {
    m_IsRandomDecyleControllerRunning = false;
    co_return;
  }
  engine::Random& random = engine::CurrentRandom();
  while (m_IsRandomDecyleControllerRunning) {
    // Each draw has its own statement because C++ leaves the evaluation order of call arguments
    // open; this fixes the sequence as u, v, g.
    const float u = random.Value();
    const float v = random.Value();
    const float g = random.Value();
    // The picture shown is this controller's copy; the same sprite shows the painted pixels.
    PaintAt({u, v}, decyleColor.Evaluate(g), 0);
    // Waiting after the paint lets the first decal appear without a delay.
    co_await engine::WaitSeconds{delayOfRandomDecyle};
  }
}

void DecylerController::OnUpdate() {
  if (isUseEmbededTouchControl) TrackTouch();
}

// Follows touch 0 alone and paints nothing itself. The stored position outlives the frame, so
// physics steps that fall between two touch events use the latest one.
void DecylerController::TrackTouch() {
  const engine::Input* input = GetEngine().Service<engine::Input>();
  if (!input || input->TouchCount() == 0) return;
  const engine::Touch& touch = input->GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      m_IsTouchPressed = true;
      m_TouchDownPosition = OnScreen(touch.position);
      m_FingerPosition = m_TouchDownPosition;
      m_StrokeColor = decyleColor.Evaluate(engine::CurrentRandom().Value());
      // Forgetting the last cell lets a new tap paint the same cell again.
      m_LastPaintedCell = -1;
      break;
    case engine::TouchPhase::Moved:
      m_TouchPosition = OnScreen(touch.position);
      m_FingerPosition = m_TouchPosition;
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
      m_TouchUpPosition = OnScreen(touch.position);
      m_IsTouchPressed = false;
      break;
    case engine::TouchPhase::Stationary:
      break;
  }
}

void DecylerController::OnFixedStep() {
  if (m_IsDecyleEnabled && m_IsTouchPressed) PaintUnderFinger();
}

void DecylerController::PaintUnderFinger() {
  engine::Camera* camera = cameraRefeference ? cameraRefeference.Get() : engine::Camera::Main(GetEngine());
  const engine::Physics* physics = engine::Physics::Of(GetEngine());
  if (!camera || !physics) return;
  m_CameraTransformReference = &camera->Node();
  const engine::Ray ray = camera->ScreenPointToRay({m_FingerPosition.x, m_FingerPosition.y});
  engine::RayHit hit;
  if (!physics->Raycast(ray.origin, ray.direction, hit)) return;
  // The hit is recorded before the object test below, so m_RayCastHit can describe another
  // object's collider.
  m_RayCastHit.collider = hit.collider;
  m_RayCastHit.point = {hit.point.x, hit.point.y};
  m_RayCastHit.normal = engine::Vec2{hit.normal.x, hit.normal.y};
  m_RayCastHit.distance = hit.distance;
  if (!hit.collider || &hit.collider->Object() != &Object()) return;
  // Touches can come before any random run, so the copy is made on the first hit that needs it.
  if (!m_Picture.texture && !MakeFreshCopy()) return;
  engine::SpriteDrawer* drawer = m_SpriteRendererReference.Get();
  if (!drawer) return;
  const std::optional<engine::Vec2> at = drawer->TextureCoordinateAt(hit.point);
  if (!at) return;
  const DecyleForTexture* painter = decyleForTexture.Get();
  const DecyleTexturesContainer* container = painter ? painter->decyleTextureContainer.Get() : nullptr;
  // The index is checked here because decyleTextureInfo is subscripted directly. Only the last
  // cell is remembered: a finger passing over cells 3, 3, 4, 3 paints three times, since the
  // repeat is skipped but the return to 3 is not.
  if (container && touchDecyleTextureIndex >= 0 && touchDecyleTextureIndex < container->Count()) {
    const int cell = DecyleForTexture::CellIndex(container->decyleTextureInfo[static_cast<size_t>(touchDecyleTextureIndex)], *at);
    if (cell == m_LastPaintedCell) return;
    m_LastPaintedCell = cell;
  }
  PaintAt(*at, m_StrokeColor, touchDecyleTextureIndex);
}

}  // namespace com::orvane::gameplay

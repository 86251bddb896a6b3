#pragma once
// Shows a picture and paints decals into a copy of it: of a random colour at a random place once
// per period while the random mode runs, and, when it reads touches itself, where the finger
// touches the picture. Painting writes only the controller's own copy, never the shared picture.
//
// Touch painting: while decals are enabled and a finger is down, each physics step casts the
// camera's ray through the finger; a hit on this object's collider paints the cell under the hit
// point with container entry `touchDecyleTextureIndex`, in a colour drawn from the gradient when
// the finger came down. A finger held on one cell paints it once.

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/curve/Gradient.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/physics/components/Raycast2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Texture.h"
#include "engine/routine/FrameRoutine.h"
#include "gameplay/DecyleForTexture.h"

namespace com::orvane::gameplay {

class DecylerController final : public engine::ComponentOf<DecylerController> {
 public:
  // Editor values.
  bool isUseEmbededTouchControl = false;
  engine::Ref<DecyleForTexture> decyleForTexture;
  float delayOfRandomDecyle = 1.0f;
  engine::Gradient decyleColor;
  engine::Ref<engine::Camera> cameraRefeference;
  engine::Ref<engine::Sprite> defaultSpriteToDecyle;
  int touchDecyleTextureIndex = 0;

  bool m_IsDecyleEnabled = false;
  bool m_IsTouchPressed = false;
  bool m_IsRandomDecyleControllerRunning = false;
  engine::NodeRef m_TransformReference;
  engine::NodeRef m_CameraTransformReference;
  engine::Ref<engine::SpriteDrawer> m_SpriteRendererReference;
  engine::RayHit2D m_RayCastHit;
  engine::Vec3 m_TouchDownPosition;
  engine::Vec3 m_TouchPosition;
  engine::Vec3 m_TouchUpPosition;

  void StartRandomDecyle();
  void StopRandomDecyle();
  void EnableDecycle();
  void DisableDecycle();

  bool IsRandomDecyleRunning() const;
  // The copy being painted (null before the first paint) and how many decals were painted on it.
  engine::Texture* PaintedTexture() const { return m_Picture.texture.get(); }
  int DecalsPainted() const { return m_DecalsPainted; }

  void OnCreate() override;
  void OnUpdate() override;
  void OnFixedStep() override;

 private:
  // The picture this controller owns; a copy of the component starts without one.
  struct OwnedPicture {
    std::unique_ptr<engine::Texture> texture;
    std::unique_ptr<engine::Sprite> sprite;
    OwnedPicture() = default;
    OwnedPicture(const OwnedPicture&) {}
    OwnedPicture& operator=(const OwnedPicture&) = delete;
  };

  engine::FrameRoutine RandomDecyle();
  // A fresh copy of defaultSpriteToDecyle's picture, shown on the renderer; false without one.
  bool MakeFreshCopy();
  void PaintAt(engine::Vec2 position, engine::Color color, int textureIndex);
  void TrackTouch();
  void PaintUnderFinger();

  OwnedPicture m_Picture;
  engine::RoutineId m_RandomRoutine{};
  bool m_StartingRoutine = false;
  int m_DecalsPainted = 0;
  engine::Vec3 m_FingerPosition;
  engine::Color m_StrokeColor;
  int m_LastPaintedCell = -1;
};

}  // namespace com::orvane::gameplay

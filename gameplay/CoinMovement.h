#pragma once
// A reward coin: it eases to a spot near the collector in 0.5 s, shrinks away in the next 0.5 s,
// then shows a label "+N $" rising from that spot for a second, credits N to the in-game currency
// as the label appears, and is removed with its label a second later. Runs on game time.

#include "engine/effects/ParticleEffect.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/ui/UILabel.h"

namespace com::orvane::gameplay {

class CoinMovement final : public engine::ComponentOf<CoinMovement> {
 public:
  static constexpr float kReachTime = 0.5f;
  static constexpr float kFadeTime = 1.0f;
  static constexpr float kInfoTime = 2.0f;
  static constexpr float kLinger = 1.0f;

  // Editor values.
  engine::Ref<engine::SpriteDrawer> coinCircleReference;
  engine::Ref<engine::ParticleEffect> coinSparkeTrailReference;

  // The label template may be a screen label (placed by its UIRect) or a world text.
  void StartCoinMovement(engine::SceneNode* t_CoinInfoParent, engine::UILabel* t_CoinInfoPrefab,
                         engine::SceneNode* t_CoinParentInHeirarchy, engine::Vec2 t_SpawnPosition,
                         engine::Color t_CoinColor, int t_CoinValue, bool t_ShowCoinUpdateInGameplay);

  bool IsFlying() const { return m_IsCoinMovementControllerRunnning; }
  bool HasCredited() const { return m_HasCredited; }
  // The label clone once it is shown.
  engine::UILabel* Label() const { return m_CoinInfoPrefab.Get(); }

  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  engine::FrameRoutine CoinMovementController();
  void ShowLabelAndCredit();

  engine::Vec2 m_InitialScale{1.0f, 1.0f};
  engine::NodeRef m_CoinParentInHeirarchy;
  engine::Vec2 m_SpawnPosition;
  int m_CoinValue = 0;
  engine::NodeRef m_CoinInfoParent;
  engine::Ref<engine::UILabel> m_CoinInfoPrefab;
  engine::Ref<engine::SceneObject> m_LabelClone;
  engine::Color m_CoinColor = engine::Color::White();
  engine::NodeRef m_TargetedPosition;
  bool m_IsCoinMovementControllerRunnning = false;
  bool m_ShowCoinUpdateInGameplay = false;
  bool m_HasCredited = false;
  bool m_ReportedNoGameManager = false;
};

}  // namespace com::orvane::gameplay

/*
 * Plays one reward coin from launch to removal. StartCoinMovement stores what the flight needs,
 * tints the disc and the sparkle, and starts CoinMovementController, which wakes at the end of
 * each frame and picks its phase from the clock, not from a frame count. Between the shrink and
 * the rising label it calls ShowLabelAndCredit, guarded by m_HasCredited. That call turns
 * m_CoinInfoPrefab from the label template into the label of the clone, which the routine then
 * moves.
 */
#include "gameplay/CoinMovement.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/WorldText.h"
#include "gameplay/GameManager.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<CoinMovement> kCoinMovementType{"CoinMovement", [](auto& t) {
  t.Field("coinCircleReference", &CoinMovement::coinCircleReference, "The coin's disc, tinted the coin's colour");
  t.Field("coinSparkeTrailReference", &CoinMovement::coinSparkeTrailReference,
      "The coin's sparkle effect, tinted the coin's colour");
}};

engine::Vec2 Planar(engine::Vec3 v) { return {v.x, v.y}; }

}  // namespace

void CoinMovement::OnFirstFrame() {
  const engine::Vec3 s = Node().LocalScale();
  m_InitialScale = {s.x, s.y};
}

void CoinMovement::StartCoinMovement(engine::SceneNode* t_CoinInfoParent, engine::UILabel* t_CoinInfoPrefab,
                                     engine::SceneNode* t_CoinParentInHeirarchy, engine::Vec2 t_SpawnPosition,
                                     engine::Color t_CoinColor, int t_CoinValue, bool t_ShowCoinUpdateInGameplay) {
  m_CoinInfoParent = t_CoinInfoParent;
  m_CoinInfoPrefab = t_CoinInfoPrefab;
  m_CoinParentInHeirarchy = t_CoinParentInHeirarchy;
  m_SpawnPosition = t_SpawnPosition;
  m_CoinColor = t_CoinColor;
  m_CoinValue = t_CoinValue;
  m_ShowCoinUpdateInGameplay = t_ShowCoinUpdateInGameplay;
  if (engine::ParticleEffect* sparkle = coinSparkeTrailReference.Get()) sparkle->startColor = t_CoinColor;
  if (engine::SpriteDrawer* disc = coinCircleReference.Get()) disc->color = t_CoinColor;
  m_IsCoinMovementControllerRunnning = true;
  StartRoutine(CoinMovementController());
}

engine::FrameRoutine CoinMovement::CoinMovementController() {
  const engine::Time& time = GetEngine().GetTime();
  const double t0 = time.GameTime();
  if (engine::SceneNode* parent = m_CoinParentInHeirarchy.Get()) Node().SetParent(parent);
  // All three ends count from t0, not from one another: a coin launched at 10.0 arrives by 10.5,
  // is faded by 11.0 and ends its label's rise at 12.0.
  const double endReach = t0 + kReachTime;
  const double endFade = t0 + kFadeTime;
  const double endInfo = t0 + kInfoTime;
  const engine::Vec2 goal = m_SpawnPosition + engine::Vec2{0.0f, 1.0f};
  bool reached = false;
  while (true) {
    co_await engine::EndOfFrame{};
    const double now = time.GameTime();
    if (now < endReach) {
      // Runs from 0 at launch to 1 at endReach; 0.25 s before the end it is 0.5. The factor 2 is 1
      // / kReachTime and must change with it. Each step starts from the coin's current position,
      // so the shares compound.
      const float share = 1.0f - 2.0f * static_cast<float>(endReach - now);
      const engine::Vec2 next = engine::Vec2::Lerp(Planar(Node().Position()), m_SpawnPosition, share);
      Node().SetPosition({next.x, next.y, 0.0f});
      continue;
    }
    // The last step above had a share below 1, so the coin is put exactly on its spot once.
    if (!reached) {
      Node().SetPosition({m_SpawnPosition.x, m_SpawnPosition.y, 0.0f});
      if (engine::SceneNode* parent = m_CoinParentInHeirarchy.Get()) Node().SetParent(parent);
      reached = true;
    }
    if (now < endFade) {
      const float r = static_cast<float>(endFade - now);
      if (2.0f * r >= 0.5f) {
        // With r falling from 0.5 to 0.25 the factor falls from 1 to 0, so the shrink takes only
        // the first half of this phase.
        const engine::Vec2 s = m_InitialScale * ((2.0f * r - 0.5f) * 2.0f);
        Node().SetLocalScale({s.x, s.y, 0.0f});
      }
      continue;
    }
    // A frame long enough to skip the label phase still shows and credits the coin.
    if (!m_HasCredited) ShowLabelAndCredit();
    if (now >= endInfo) break;
    if (engine::UILabel* label = m_CoinInfoPrefab.Get()) {
      engine::SceneObject& o = label->Object();
      // The share is 0 at endFade and 1 at endInfo; the 1.0 is kInfoTime - kFadeTime.
      engine::PlaceLabel(o, engine::Vec2::Lerp(engine::LabelPosition(o), goal, static_cast<float>(now - endInfo + 1.0)));
    }
  }
  co_await engine::WaitSeconds{kLinger};
  if (engine::SceneObject* label = m_LabelClone.Get()) GetEngine().Destroy(*label);
  m_IsCoinMovementControllerRunnning = false;
  GetEngine().Destroy(Object());
}

void CoinMovement::OnDestroy() {
  // A coin removed before its end (a scene unloaded mid-flight) takes its label with it.
  if (engine::SceneObject* label = m_LabelClone.Get()) GetEngine().Destroy(*label);
}

void CoinMovement::ShowLabelAndCredit() {
  m_HasCredited = true;
  // The coin is hidden rather than destroyed, because its routine still has to raise and remove
  // the label.
  Node().SetLocalScale({0.0f, 0.0f, 0.0f});
  if (const engine::UILabel* prefab = m_CoinInfoPrefab.Get()) {
    engine::SceneObject& label =
        GetEngine().Clone(prefab->Object(), Node().Position(), engine::Quat{}, m_CoinInfoParent.Get());
    m_LabelClone = &label;
    engine::PlaceLabel(label, m_SpawnPosition);
    engine::UILabel* text = label.GetComponent<engine::UILabel>();
    if (text) {
      text->color = m_CoinColor;
      text->SetText("+" + std::to_string(m_CoinValue) + " $");
    }
    m_CoinInfoPrefab = text;
  }
  // Outside the template check, so a coin without a label still pays.
  if (GameManager* manager = GameManager::Instance.Get()) {
    (void)manager->UpdateInGameCurrency(m_CoinValue);
  } else if (!m_ReportedNoGameManager) {
    engine::Log::Error("CoinMovement: no GameManager in the scene; " + std::to_string(m_CoinValue) +
                       " coins could not be credited");
    m_ReportedNoGameManager = true;
  }
}

}  // namespace com::orvane::gameplay

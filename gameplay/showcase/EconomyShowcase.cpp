/*
 * Runs a small coin scene that exercises the coin, point and reward components together. The first
 * frame prepares them; after that each update advances a spawn timer, drops a coin when it is due,
 * moves the collector and rewrites the status label. The collector follows a held finger and
 * otherwise sweeps along a sine, both driven by game time multiplied by the game speed. Reward and
 * PopUps stand outside this loop and start their effects on request.
 */
#include "gameplay/showcase/EconomyShowcase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/CoinAttribute.h"
#include "gameplay/GameManager.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<EconomyShowcase> kEconomyShowcaseType{"EconomyShowcase", [](auto& t) {
  t.Field("coinManager", &EconomyShowcase::coinManager, "The coin manager the buttons and falling coins use");
  t.Field("coinReward", &EconomyShowcase::coinReward, "The reward shower the reward buttons start");
  t.Field("coinEarning", &EconomyShowcase::coinEarning, "The coin pop-ups the earning buttons start");
  t.Field("pointEarning", &EconomyShowcase::pointEarning, "The point pop-ups the earning buttons start");
  t.Field("popUpCoinValue", &EconomyShowcase::popUpCoinValue, "Currency each coin pop-up earns");
  t.Field("popUpPointValue", &EconomyShowcase::popUpPointValue, "Points each pop-up of a burst earns");
  t.Field("rewardLevel", &EconomyShowcase::rewardLevel, "The player level reward showers are given for");
  t.Field("worldCoinTemplates", &EconomyShowcase::worldCoinTemplates, "World coin templates, dropped in turn");
  t.Field("collector", &EconomyShowcase::collector, "The collector node at the bottom that catches coins");
  t.Field("statusText", &EconomyShowcase::statusText,
      "Label showing the coins falling, the magnet's time left, the game speed or a shower under way");
  t.Field("spawnInterval", &EconomyShowcase::spawnInterval,
      "Seconds of game time between falling coins at game speed 1");
  t.Field("spawnHalfWidth", &EconomyShowcase::spawnHalfWidth,
      "Falling coins appear within this distance of x = 0 (world units)");
  t.Field("spawnHeight", &EconomyShowcase::spawnHeight, "Height falling coins appear at (world units)");
  t.Field("sweepHalfWidth", &EconomyShowcase::sweepHalfWidth,
      "How far the collector sweeps either side of x = 0 when no finger steers it");
  t.Field("sweepPeriod", &EconomyShowcase::sweepPeriod, "Seconds of one sweep there and back");
  t.Field("steerSpeed", &EconomyShowcase::steerSpeed, "Units per second the collector moves towards a held finger");
  t.Field("maxWorldCoins", &EconomyShowcase::maxWorldCoins, "Most world coins falling at once");
  t.Method("Reward", &EconomyShowcase::Reward);
  t.Method("PopUps", &EconomyShowcase::PopUps);
}};

constexpr float kTwoPi = 6.2831853f;

}  // namespace

void EconomyShowcase::OnFirstFrame() {
  // Each reference is optional: a missing one leaves out its part of the scene and the rest still
  // runs.
  if (CoinManager* cm = coinManager.Get()) cm->PreProcess();
  if (CoinEarningController* earning = coinEarning.Get()) earning->PreProcess(popUpCoinValue);
  if (PointEarningController* points = pointEarning.Get()) points->PreProcess(popUpPointValue);
  if (GameManager* gm = GameManager::Instance.Get()) gm->EnableGamePauseFeature();
}

void EconomyShowcase::OnUpdate() {
  const float dt = GetEngine().GetTime().GameDelta();
  const float speed = GameManager::GameSpeedOrNeutral(m_ReportedNoGameManager, "EconomyShowcase");
  m_SpawnTimer += dt * speed;
  // Drops at most one coin per update and keeps the remainder, so the average rate holds: with an
  // interval of 1, a timer at 1.05 restarts from 0.05. The interval is used up even if DropCoin
  // declines, so no backlog builds up while the scene is full.
  if (m_SpawnTimer >= spawnInterval) {
    m_SpawnTimer -= spawnInterval;
    DropCoin();
  }
  MoveCollector(dt, speed);
  RefreshStatus();
}

void EconomyShowcase::Reward(int amount) {
  if (CoinReward* reward = coinReward.Get()) {
    // Counted in the callback, so a shower still under way is not yet included.
    reward->AwardCoin(rewardLevel, amount, engine::Callback<>::FromCallable([this] { ++m_RewardsHandedOut; }, this));
  }
}

void EconomyShowcase::PopUps(int count) {
  const engine::SceneNode* from = collector.Get();
  // Without a collector the effects start from this component's own node. Coins appear 0.4 above
  // that point and points another 0.3 higher, 0.7 in total, which keeps the two apart.
  const engine::Vec3 at = (from ? from->Position() : Node().Position()) + engine::Vec3{0.0f, 0.4f, 0.0f};
  if (CoinEarningController* earning = coinEarning.Get()) {
    earning->AddMultipleCoinToUser(count, at, {0.0f, 0.9f, 0.0f}, {}, 1.0, 0.15f);
  }
  if (PointEarningController* points = pointEarning.Get()) {
    points->AddPointToUser(at + engine::Vec3{0.0f, 0.3f, 0.0f}, {0.7f, 0.6f, 0.0f}, static_cast<double>(count));
  }
}

void EconomyShowcase::DropCoin() {
  const CoinManager* cm = coinManager.Get();
  // The empty test also protects the modulo below from a division by zero. Returning here leaves
  // m_NextTemplate alone, so the turn order resumes where it stopped.
  if (worldCoinTemplates.empty() || !cm || cm->WorldCoinCount() >= maxWorldCoins) return;
  // The counter advances before the template is checked, so an empty slot costs one drop and
  // cannot block the following ones. Three templates are used as 0, 1, 2, 0.
  const engine::SceneObject* prefab =
      worldCoinTemplates[static_cast<size_t>(m_NextTemplate++) % worldCoinTemplates.size()].Get();
  if (!prefab) return;
  const float x = engine::CurrentRandom().Range(-spawnHalfWidth, spawnHalfWidth);
  engine::SceneObject& coin = GetEngine().Clone(*prefab, engine::Vec3{x, spawnHeight, 0.0f}, engine::Quat{});
  ++m_Dropped;
  // A coin without a CoinAttribute is counted as dropped but adds no value.
  if (const CoinAttribute* a = coin.GetComponent<CoinAttribute>()) m_DroppedValue += a->coinToBeAwarded;
}

void EconomyShowcase::MoveCollector(float dt, float speed) {
  engine::SceneNode* node = collector.Get();
  if (!node) return;
  const engine::Vec3 at = node->Position();
  const engine::Input* input = GetEngine().Service<engine::Input>();
  const engine::UiSystem* ui = GetEngine().Service<engine::UiSystem>();
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (input && camera && input->TouchCount() > 0) {
    const engine::Touch& touch = input->GetTouch(0);
    // A finger on the UI does not steer, so pressing a button leaves the collector to its sweep.
    if (touch.IsDown() && !(ui && ui->IsFingerOnUi(touch.index))) {
      // The third value is the camera's distance to the plane z = 0, where the coins fall: a
      // camera at z = -10 gives 10.
      const engine::Vec3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, -camera->Node().Position().z});
      // sweepHalfWidth must not be negative, as std::clamp needs its lower bound not to exceed the
      // upper one.
      const float x = std::clamp(world.x, -sweepHalfWidth, sweepHalfWidth);
      node->SetPosition({engine::math::MoveTowards(at.x, x, steerSpeed * dt * speed), at.y, at.z});
      // The sweep goes on from where the finger left it.
      m_SweepPhase = std::asin(std::clamp(node->Position().x / sweepHalfWidth, -1.0f, 1.0f)) / kTwoPi;
      return;
    }
  }
  // A period of 0 or less stops the sweep and avoids the division below; steering still works.
  if (sweepPeriod <= 0.0f) return;
  // The phase counts whole sweeps and is wrapped so that it stays small and precise. With a period
  // of 4 at speed 1, one second adds 0.25, which takes the collector from the centre to the right
  // end.
  m_SweepPhase = std::fmod(m_SweepPhase + dt * speed / sweepPeriod, 1.0f);
  node->SetPosition({sweepHalfWidth * std::sin(kTwoPi * m_SweepPhase), at.y, at.z});
}

void EconomyShowcase::RefreshStatus() {
  engine::UILabel* label = statusText.Get();
  const CoinManager* cm = coinManager.Get();
  if (!label || !cm) return;
  const float speed = GameManager::GameSpeedOrNeutral(m_ReportedNoGameManager, "EconomyShowcase");
  char buffer[128];
  const CoinReward* reward = coinReward.Get();
  // A shower takes precedence over the magnet, and the magnet over the plain line. The magnet's
  // limit of 0.05 matches the one printed decimal: anything less would read as 0.0 s.
  if (reward && reward->IsAwarding()) {
    std::snprintf(buffer, sizeof buffer, "Showering a reward for level %d...", rewardLevel);
  } else if (cm->MagnetTimeLeft() >= 0.05f) {
    std::snprintf(buffer, sizeof buffer, "Coins falling %d   magnet %.1f s   speed %.2f", cm->WorldCoinCount(),
                  static_cast<double>(cm->MagnetTimeLeft()), static_cast<double>(speed));
  } else {
    std::snprintf(buffer, sizeof buffer, "Coins falling %d   speed %.2f", cm->WorldCoinCount(), static_cast<double>(speed));
  }
  // This runs on every update, so the label is touched only when its text has changed.
  if (label->text != buffer) label->SetText(buffer);
}

}  // namespace com::orvane::gameplay

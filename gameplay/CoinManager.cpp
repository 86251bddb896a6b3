/*
 * Runs two separate coin flows. World coins enter a queue through AddOre, and a routine moves them
 * along their path, or towards the collector under the magnet, until their objects are destroyed.
 * Earnings passed to AddCoinToUser become queued requests that a spawner routine works off as
 * reward coins. PreProcess has to come before a level's world coins are added, because it empties
 * the queue and sets the ramp time that AddOre reads. RestoreToDefault ends the level by
 * destroying the remaining world coins after a failure or pulling them in after a success.
 */
#include "gameplay/CoinManager.h"

#include <string>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay/CoinMovement.h"
#include "gameplay/GameManager.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<CoinManager> kCoinManagerType{"CoinManager", [](auto& t) {
  t.Field("spawnCoinParent", &CoinManager::spawnCoinParent, "Parent of the world coins and of the reward coins");
  t.Field("coinFallingSpeed", &CoinManager::coinFallingSpeed,
      "Full speed of a world coin along its path, units per second at game speed 1");
  t.Field("coinAcceleration", &CoinManager::coinAcceleration,
      "How fast a world coin ramps up to full speed, units per second squared");
  t.Field("coinSpeedBoostOnMagnetized", &CoinManager::coinSpeedBoostOnMagnetized,
      "Speed multiplier of a coin the magnet pulls to the collector");
  t.Field("coinFallingDirection", &CoinManager::coinFallingDirection,
      "Direction world coins drift in (a unit 2D vector)");
  t.Field("distanceToBeTravel", &CoinManager::distanceToBeTravel,
      "Length of a world coin's path; at its end an uncollected coin vanishes (world units)");
  t.Field("coinTargetedPosition", &CoinManager::coinTargetedPosition,
      "The collector: where magnetised coins fly and reward coins gather");
  t.Field("coinPrefeb", &CoinManager::coinPrefeb,
      "The reward coin template (needs a CoinMovement); without one, earnings are credited at once");
  t.Field("coinDefaultColor", &CoinManager::coinDefaultColor,
      "Colours for earnings that give none: drawn from the inner entries of three or more, else the second, else the first");
  t.Field("coinInfoParent", &CoinManager::coinInfoParent, "Where the reward coins' \"+N $\" labels are placed");
  t.Field("coinInfoPrefab", &CoinManager::coinInfoPrefab, "The label template shown with each reward coin's amount");
  t.Field("magnetEffectParticleSystem", &CoinManager::magnetEffectParticleSystem,
      "Effect played while the magnet power-up runs");
  t.Field("magnetEffectAnimator", &CoinManager::magnetEffectAnimator,
      "Animator given the triggers \"ACTIVE\" and \"DEACTIVE\" as the magnet starts and ends");
  t.Field("distanceFromPlane", &CoinManager::distanceFromPlane,
      "How far from the collector, per axis, reward coins may appear (world units)");
  t.Method("PreProcess", &CoinManager::PreProcess);
  t.Method("StartCoinMovementController", &CoinManager::StartCoinMovementController);
  t.Method("StopCoinMovementController", &CoinManager::StopCoinMovementController);
  t.Method("RestoreToDefault", &CoinManager::RestoreToDefault);
  t.Method("EnableMagnetAsPowerUp", &CoinManager::EnableMagnetAsPowerUp);
  t.Method("DisableMagnetAsPowerUp", &CoinManager::DisableMagnetAsPowerUp);
  t.Method("EnablePlayerMagnetPulling", &CoinManager::EnablePlayerMagnetPulling);
  t.Method("DisablePlayerMagnetPulling", &CoinManager::DisablePlayerMagnetPulling);
  // Buttons earn with the default colours.
  t.Method("AddCoinToUser", static_cast<void (CoinManager::*)(int)>(&CoinManager::AddCoinToUser));
}};

engine::Vec2 Planar(engine::Vec3 v) { return {v.x, v.y}; }

// Between c and c - scatter or c + scatter, the side drawn first.
float Scatter(engine::Random& random, float c, float scatter) {
  // Takes two draws, one for the side and one for the distance. With c 2 and scatter 3, a side
  // draw of 0.3 gives a result between 2 and -1.
  const float side = random.Value();
  return side <= 0.5f ? random.Range(c, c - scatter) : random.Range(c, c + scatter);
}

}  // namespace

double CoinManager::Now() const { return GetEngine().GetTime().GameTime(); }

void CoinManager::OnCreate() { engine::single_instance::LastWins(Instance, *this); }

void CoinManager::OnFirstFrame() {
  m_CurrentGameSpeed = GameManager::GameSpeedOrNeutral(m_ReportedNoGameManager, "CoinManager");
  if (GameManager* manager = GameManager::Instance.Get()) {
    // The speed is cached and refreshed by this callback, so moving the world coins needs no
    // manager lookup for each one.
    manager->RegisterEventOnChangingGameSpeec(engine::Callback<>::Bind(this, &CoinManager::OnGameSpeedChanged));
  }
}

void CoinManager::OnGameSpeedChanged() {
  // If the manager is gone, the last known speed stays in force.
  if (const GameManager* manager = GameManager::Instance.Get()) m_CurrentGameSpeed = manager->GetGameSpeed();
}

// Asks the manager afresh instead of using the cached speed; the magnet's countdown relies on it
// to notice a pause.
float CoinManager::GameSpeed() { return GameManager::GameSpeedOrNeutral(m_ReportedNoGameManager, "CoinManager"); }

// Takes the first listed value that divides n exactly, so value times count equals n. The list
// must stay in descending order to favour few, large coins. 50 gives two of 25, 30 gives three of
// 10, and 11 has no divisor in the list and gives eleven of 1.
CoinManager::CoinSplit CoinManager::SplitIntoCoins(int n) {
  if (n <= 0) return {};
  for (int value : {25, 10, 7, 6, 5, 4, 3}) {
    if (n % value == 0) return {value, n / value};
  }
  return {1, n};
}

// Level ---------------------------------------------------------------------------------------

void CoinManager::PreProcess() {
  m_ActiveCoinInMap.Clear();
  m_CoinData.Clear();
  // Without a positive acceleration there is no ramp: coins start at full speed (the ramp's share
  // would divide by zero).
  m_TimeToReachMaxVelocity = coinAcceleration > 0.0f ? coinFallingSpeed / coinAcceleration : 0.0f;
  m_IsGameEnd = false;
  StartCoinMovementController();
}

void CoinManager::StartCoinMovementController() {
  // Set before the routine starts, because its loop tests the flag first and would otherwise end
  // at once.
  m_IsCoinMovementControllerRunning = true;
  StartRoutine(WorldCoinMotion());
}

void CoinManager::AddOre(engine::SceneNode& t_CoinRefeerence, engine::Ref<engine::Trail> t_TrailRendererReference) {
  if (engine::SceneNode* parent = spawnCoinParent.Get()) t_CoinRefeerence.SetParent(parent);
  OreData ore;
  const engine::Vec2 direction{coinFallingDirection.x, coinFallingDirection.y};
  // The position is read after the reparenting above, so the path starts where the coin now
  // stands. From (1, 5) with direction (0, -1) and distance 10 it ends at (1, -5). The direction
  // is not normalised, so a longer vector lengthens the path.
  ore.destination = Planar(t_CoinRefeerence.Position()) + direction * distanceToBeTravel;
  ore.transformReference = t_CoinRefeerence;
  ore.trailRendererReference = std::move(t_TrailRendererReference);
  ore.hasReachedMaxSpeed = m_TimeToReachMaxVelocity <= 0.0f;
  // With speed 6 and acceleration 3 the ramp takes 2 s: a coin added at game time 10 reaches full
  // speed at 12.
  ore.timeToReachedMaxVelocity = Now() + m_TimeToReachMaxVelocity;
  m_ActiveCoinInMap.Push(std::move(ore));
}

engine::FrameRoutine CoinManager::WorldCoinMotion() {
  while (m_IsCoinMovementControllerRunning) {
    MoveWorldCoins();
    co_await engine::EndOfFrame{};
  }
}

void CoinManager::MoveWorldCoins() {
  const engine::Time& time = GetEngine().GetTime();
  const double now = time.GameTime();
  const float frame = time.GameDelta();
  const engine::SceneNode* collector = coinTargetedPosition.Get();
  // Each coin that is queued now, once, in queue order.
  for (std::size_t n = m_ActiveCoinInMap.Count(); n > 0; --n) {
    // Taking the entry out means a branch must push it back to keep the coin moving. Leaving
    // without a push is how vanished or destroyed coins drop out of the queue.
    OreData ore = m_ActiveCoinInMap.Pop();
    engine::SceneNode* coin = ore.transformReference.Get();
    if (!coin || coin->Object().IsDestroyPending()) continue;

    float step = frame * coinFallingSpeed;
    if (!ore.hasReachedMaxSpeed) {
      if (now < ore.timeToReachedMaxVelocity) {
        // Grows from 0 to 1 over the ramp: with 0.5 s left of 2 s the share is 0.75. The divisor
        // is positive here, since AddOre marks a coin as already at full speed when there is no
        // ramp.
        const float share = 1.0f - static_cast<float>(ore.timeToReachedMaxVelocity - now) / m_TimeToReachMaxVelocity;
        step = share * frame * coinFallingSpeed;
      } else {
        ore.hasReachedMaxSpeed = true;
      }
    }

    const engine::Vec2 at = Planar(coin->Position());
    if (ore.hasMagnetizedByPlayer || m_IsPlayerUsingMagnet) {
      // The mark stays with the coin, so one that has been caught keeps flying to the collector
      // after the magnet ends. The trail is switched on just once, at the catch.
      if (!ore.hasMagnetizedByPlayer) {
        if (engine::Trail* trail = ore.trailRendererReference.Get()) trail->emitting = true;
        ore.hasMagnetizedByPlayer = true;
      }
      // Without a collector the coin's own position is the target, so it stays in place and
      // remains queued.
      const engine::Vec2 target = collector ? Planar(collector->Position()) : at;
      const engine::Vec2 next = engine::Vec2::MoveTowards(at, target, step * coinSpeedBoostOnMagnetized * m_CurrentGameSpeed);
      coin->SetPosition({next.x, next.y, 0.0f});
      // Pushed back even when it has reached the collector. A magnetised coin leaves the queue
      // when its object is destroyed elsewhere, as CoinAttribute does on contact.
      m_ActiveCoinInMap.Push(std::move(ore));
      continue;
    }
    const engine::Vec2 next = engine::Vec2::MoveTowards(at, ore.destination, step * m_CurrentGameSpeed);
    coin->SetPosition({next.x, next.y, 0.0f});
    // Judged on the position just written, so a coin that reaches its path's end vanishes in the
    // same pass and is not queued again.
    if (engine::Vec2::Distance(next, ore.destination) <= kLostDistance) {
      GetEngine().Destroy(coin->Object());
    } else {
      m_ActiveCoinInMap.Push(std::move(ore));
    }
  }
}

void CoinManager::RestoreToDefault(bool t_IsSuccessfullyEnded) {
  m_IsGameEnd = true;
  m_IsSuccessfullyEnded = t_IsSuccessfullyEnded;
  // A power-up still counting down leaves its loop when it next tests this value.
  m_MagnetPowerUpDuration = 0.0f;
  StartRoutine(EndOfLevel(t_IsSuccessfullyEnded));
}

engine::FrameRoutine CoinManager::EndOfLevel(bool success) {
  if (!success) {
    // Entries are popped as their objects are destroyed, so the motion routine finds nothing left
    // to move.
    while (!m_ActiveCoinInMap.Empty()) {
      const OreData ore = m_ActiveCoinInMap.Pop();
      if (engine::SceneNode* coin = ore.transformReference.Get()) GetEngine().Destroy(coin->Object());
    }
    m_IsCoinMovementControllerRunning = false;
    co_return;
  }
  co_await engine::WaitSeconds{kMagnetLinger};
  m_MagnetPowerUpDuration = 0.0f;
  // Reuses the magnet to gather what is left: the next motion pass marks the queued coins and
  // sends them to the collector.
  m_IsPlayerUsingMagnet = true;
  while (!m_ActiveCoinInMap.Empty()) co_await engine::NextFrame{};
  m_IsPlayerUsingMagnet = false;
  // Cleared after the queue has run empty, not before. MoveWorldCoins is what drops collected
  // coins from the queue, so stopping it earlier would leave the wait above without an end.
  m_IsCoinMovementControllerRunning = false;
}

// Magnet --------------------------------------------------------------------------------------

void CoinManager::EnableMagnetAsPowerUp(float t_Duration) {
  // Zero stands for no countdown running. A pickup during one extends it and starts no second
  // routine: 5 more seconds with 2 left make 7.
  if (m_MagnetPowerUpDuration == 0.0f) {
    StartRoutine(MagnetPowerUp(t_Duration));
  } else {
    m_MagnetPowerUpDuration += t_Duration;
  }
}

engine::FrameRoutine CoinManager::MagnetPowerUp(float duration) {
  m_MagnetPowerUpDuration = duration;
  m_IsPlayerUsingMagnet = true;
  if (engine::Animator* animator = magnetEffectAnimator.Get()) animator->SetTrigger("ACTIVE");
  if (engine::ParticleEffect* effect = magnetEffectParticleSystem.Get()) effect->Play();
  while (m_MagnetPowerUpDuration > 0.0f) {
    // The countdown stands still while the game is paused (and costs no frame while it runs).
    if (GameSpeed() == 0.0f) co_await engine::WaitUntil{[this] { return GameSpeed() != 0.0f; }};
    m_MagnetPowerUpDuration -= kMagnetStep;
    co_await engine::WaitSeconds{kMagnetStep};
  }
  m_IsPlayerUsingMagnet = false;
  // The last step can leave a value below zero, and EnableMagnetAsPowerUp compares with exactly
  // zero; without this reset the next pickup would add to a countdown that no longer runs.
  m_MagnetPowerUpDuration = 0.0f;
  if (engine::Animator* animator = magnetEffectAnimator.Get()) animator->SetTrigger("DEACTIVE");
  if (engine::ParticleEffect* effect = magnetEffectParticleSystem.Get()) effect->Clear();
  co_await engine::WaitSeconds{kMagnetLinger};
  if (engine::ParticleEffect* effect = magnetEffectParticleSystem.Get()) effect->Stop();
}

// Earnings ------------------------------------------------------------------------------------

engine::Color CoinManager::DrawDefaultColor() const {
  // The upper bound of the draw is exclusive: five colours give index 1, 2 or 3.
  const int n = static_cast<int>(coinDefaultColor.size());
  // The first and the last colour are never drawn; with fewer than two, the one there is, or white.
  if (n >= 3) return coinDefaultColor[static_cast<std::size_t>(engine::CurrentRandom().Range(1, n - 1))];
  if (n == 2) return coinDefaultColor[1];
  if (n == 1) return coinDefaultColor[0];
  return engine::Color::White();
}

void CoinManager::AddCoinToUser(int t_NumberOfCoin) { AddCoinToUser(t_NumberOfCoin, DrawDefaultColor(), nullptr); }

void CoinManager::AddCoinToUser(int t_NumberOfCoin, engine::Color t_CoinColor) {
  AddCoinToUser(t_NumberOfCoin, t_CoinColor, nullptr);
}

void CoinManager::AddCoinToUser(int t_NumberOfCoin, engine::Color t_CoinColor, engine::SceneNode* t_CoinSpawnPoint) {
  // A negative count would never run out: it spawned coins, each crediting money, for ever.
  if (t_NumberOfCoin <= 0) return;
  m_CoinSpawnPoint = t_CoinSpawnPoint;
  const CoinSplit split = SplitIntoCoins(t_NumberOfCoin);
  CoinData request;
  request.numberOfCoinToBeSpawned = split.count;
  request.coinValue = split.value;
  request.coinColor = t_CoinColor;
  // Derived from the amount and not from the number of coins: 50 gives two coins at least 0.02 s
  // apart. The spawner acts once a frame, so a shorter gap stretches to the next frame.
  request.coinSpawnDelay = 1.0f / static_cast<float>(t_NumberOfCoin);
  // The spawner needs a time strictly before the current one, so the first coin appears once game
  // time has moved on.
  request.timeForNextCoinSpawn = Now();
  // Taken before the push, which would make the empty test fail. A filled queue without a live
  // routine also counts as idle, so requests left by a stopped spawner are picked up again.
  const bool idle = m_CoinData.Empty() || !GetEngine().Routines().IsRunning(m_SpawnerRoutine);
  m_CoinData.Push(request);
  if (idle) m_SpawnerRoutine = StartRoutine(Spawner());
}

engine::FrameRoutine CoinManager::Spawner() {
  do {
    co_await engine::EndOfFrame{};
    // PreProcess can clear the queue while this routine waits for the end of the frame.
    if (m_CoinData.Empty()) break;
    CoinData request = m_CoinData.Pop();
    if (request.numberOfCoinToBeSpawned <= 0) continue;
    const double now = Now();
    if (request.timeForNextCoinSpawn < now) {
      SpawnOne(request);
      // In a do-while loop, continue jumps to the condition, so using up the last queued request
      // ends the routine.
      if (--request.numberOfCoinToBeSpawned <= 0) continue;
      request.timeForNextCoinSpawn = now + request.coinSpawnDelay;
    }
    // Goes to the back of the queue, so several unfinished earnings take turns, one looked at per
    // frame.
    m_CoinData.Push(request);
  } while (!m_CoinData.Empty());
}

void CoinManager::SpawnOne(CoinData& request) {
  engine::Engine& engine = GetEngine();
  const engine::SceneObject* prefab = coinPrefeb.Get();
  // Checked on the template before cloning, so a template that cannot move leaves no stray object
  // in the scene.
  const CoinMovement* movementOfPrefab = prefab ? prefab->GetComponent<CoinMovement>() : nullptr;
  if (!movementOfPrefab) {
    // Nothing to show; the value must still reach the balance.
    if (!m_ReportedNoCoinTemplate) {
      engine::Log::Error("CoinManager: coinPrefeb has no CoinMovement; earnings are credited without reward coins");
      m_ReportedNoCoinTemplate = true;
    }
    // Pays one coin's value per call. The spawner calls once for each coin of the request, so an
    // amount of 50 arrives as two credits of 25.
    if (GameManager* manager = GameManager::Instance.Get()) (void)manager->UpdateInGameCurrency(request.coinValue);
    return;
  }
  engine::SceneNode* collector = coinTargetedPosition.Get();
  const engine::Vec2 c = collector ? Planar(collector->Position()) : Planar(Node().Position());
  engine::SceneObject& coin = engine.Clone(*prefab, engine::Vec3{}, engine::Quat{}, collector);
  coin.SetName("CollectableCoin (" + std::to_string(m_NumberOfCoinToBeAdd) + ")");
  const engine::SceneNode* from = m_CoinSpawnPoint.Get();
  // Placed after cloning, at the spawn point if one was given and still exists, else at this
  // manager's own position.
  coin.Node().SetPosition(from ? from->Position() : Node().Position());

  engine::Random& random = engine::CurrentRandom();
  // The axes are drawn independently, so gathering points fill a square around the collector: at
  // (0, 2) with distance 3, x lies within -3 to 3 and y within -1 to 5.
  const float x = Scatter(random, c.x, distanceFromPlane);
  const float y = Scatter(random, c.y, distanceFromPlane);
  if (CoinMovement* movement = coin.GetComponent<CoinMovement>()) {
    // The coin's value goes along with its movement; nothing is credited here on this path.
    movement->StartCoinMovement(coinInfoParent.Get(), coinInfoPrefab.Get(), spawnCoinParent.Get(), {x, y},
                                request.coinColor, request.coinValue, true);
  }
}

}  // namespace com::orvane::gameplay

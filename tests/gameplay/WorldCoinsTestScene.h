/*
 * Gives the coin tests a running engine with its parts already wired together. The members are
 * built in declaration order, then the constructor makes the coin manager, points it at them, runs
 * one frame and calls PreProcess. A test then places coins, steps frames and reads the outcome
 * back from the settings store and the live objects, not from the manager's own counters.
 */
#pragma once
// A level's coins built in code: a game manager, a coin manager with its collector (tagged
// "Player", a 2D trigger circle), a reward coin template and a world-text label template, and world
// coins placed on request. Physics runs for the trigger contacts.

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/SavedDataEncoding.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/effects/Trail.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PlanarCircleCollider.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldSpaceUI.h"
#include "engine/ui/WorldText.h"
#include "gameplay/CoinAttribute.h"
#include "gameplay/CoinManager.h"
#include "gameplay/CoinMovement.h"
#include "gameplay/GameManager.h"

namespace com::orvane::gameplay::test {

struct WorldCoinsScene : GameplayEngine {
  // Stands first because the colliders made by the later members need physics to be installed. The
  // initialisers run in declaration order, so these lines must not be reordered.
  engine::Physics& physics = engine::Physics::Install(engine);
  GameManager& gm = Make<GameManager>("gameManager");
  engine::SceneObject& coins = engine.CreateObject("coins");
  engine::SceneObject& labels = engine.CreateObject("labels");
  engine::SceneObject& collector = MakeCollector();
  engine::SceneObject& rewardCoin = MakeRewardCoinTemplate();
  engine::SceneObject& label = MakeLabelTemplate();
  CoinManager* cm = nullptr;

  explicit WorldCoinsScene(bool preProcess = true) {
    cm = &Make<CoinManager>("coinManager", [&](CoinManager& m) {
      m.spawnCoinParent = &coins.Node();
      // The collector is both the point that coins head for and the trigger that collects them.
      m.coinTargetedPosition = &collector.Node();
      m.coinPrefeb = &rewardCoin;
      m.coinInfoParent = &labels.Node();
      m.coinInfoPrefab = label.GetComponent<engine::UILabel>();
      m.coinFallingSpeed = 2.0f;
      m.coinAcceleration = 4.0f;  // full speed after 0.5 s
      m.coinFallingDirection = {0.0f, -1.0f};
      // With the downward direction, a coin placed at y = 2 has its destination at y = -4.
      m.distanceToBeTravel = 6.0f;
      m.coinSpeedBoostOnMagnetized = 4.0f;
      m.distanceFromPlane = 0.5f;
      // White at both ends and yellow in the middle: default colours come from the inner entries,
      // so coins earned without a colour are yellow.
      m.coinDefaultColor = {engine::Color::White(), {1, 0.8f, 0, 1}, engine::Color::White()};
    });
    engine.RunFrame();
    // A caller that passes false must call PreProcess itself once its fields are set, and before
    // it places coins.
    if (preProcess) cm->PreProcess();
  }

  // A world coin at (x, y) worth `value`.
  engine::SceneObject& WorldCoin(engine::Vec2 at, int value, const char* name = "coin") {
    // The batch holds back the start of the components until EndBatch, so they begin with the
    // values set below.
    engine.BeginBatch();
    engine::SceneObject& coin = engine.CreateObject(name);
    coin.Node().SetPosition({at.x, at.y, 0.0f});
    coin.AddComponent<engine::PlanarCircleCollider>().radius = 0.2f;
    engine::Trail& trail = coin.AddComponent<engine::Trail>();
    // Off at the start, so that a trail seen emitting later was switched on by the magnet.
    trail.emitting = false;
    CoinAttribute& attribute = coin.AddComponent<CoinAttribute>();
    attribute.coinToBeAwarded = value;
    attribute.particleColor = {0.2f, 0.9f, 0.4f, 1.0f};
    attribute.trailRendererReference = &trail;
    engine.EndBatch();
    return coin;
  }

  // The balance is stored as encoded text. The default "0" makes a store without the key read as
  // an empty balance.
  double Balance() { return core::SavedDataEncoding<double>::Decode(store.GetString("IN_GAME_CURRENCY_REFERENCE", "0")).Value(); }
  std::vector<CoinMovement*> RewardCoins() const {
    std::vector<CoinMovement*> out;
    // Searches the whole engine; the reward coin template also carries a CoinMovement but is not
    // found, because it is marked as a template.
    engine.FindComponents(out);
    return out;
  }
  std::vector<engine::UILabel*> Labels() const {
    std::vector<engine::UILabel*> out;
    for (engine::SceneNode* child : labels.Node().Children()) {
      // A destroyed label can remain a child until its removal is carried out, so pending ones are
      // left out and the list shows just the live labels.
      if (engine::UILabel* l = child->Object().GetComponent<engine::UILabel>(); l && !child->Object().IsDestroyPending())
        out.push_back(l);
    }
    return out;
  }

 private:
  engine::SceneObject& MakeCollector() {
    engine::SceneObject& o = engine.CreateObject("collector");
    o.SetTag("Player");
    o.Node().SetPosition({0.0f, -3.0f, 0.0f});
    auto& circle = o.AddComponent<engine::PlanarCircleCollider>();
    circle.isTrigger = true;
    circle.radius = 0.5f;
    // The collider was added outside a batch and is already live, so its new radius and trigger
    // flag have to be applied by hand.
    circle.Rebuild();
    return o;
  }
  engine::SceneObject& MakeRewardCoinTemplate() {
    engine.BeginBatch();
    engine::SceneObject& o = engine.CreateObject("RewardCoin");
    auto& disc = o.AddComponent<engine::SpriteDrawer>();
    auto& sparkle = o.AddComponent<engine::ParticleEffect>();
    auto& movement = o.AddComponent<CoinMovement>();
    movement.coinCircleReference = &disc;
    movement.coinSparkeTrailReference = &sparkle;
    // Marked before the batch ends, so the object is a template before its components could start
    // as a real coin.
    o.MarkAsTemplate();
    engine.EndBatch();
    return o;
  }
  engine::SceneObject& MakeLabelTemplate() {
    engine.BeginBatch();
    engine::SceneObject& o = engine.CreateObject("CoinLabel");
    o.AddComponent<engine::WorldSpaceUI>();
    o.AddComponent<engine::UIRect>().sizeDelta = {120, 40};
    o.AddComponent<engine::UILabel>();
    o.AddComponent<engine::WorldText>();
    o.MarkAsTemplate();
    engine.EndBatch();
    return o;
  }
};

}  // namespace com::orvane::gameplay::test

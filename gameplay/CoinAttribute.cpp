/*
 * Ties a placed coin to the CoinManager at both ends of its life: the first frame queues the
 * coin's node for movement, and contact with the collector turns its value into reward coins
 * before the object is destroyed. The component does not take its node out of the manager's queue;
 * the manager drops the entry once it finds the node gone or pending destruction.
 */
#include "gameplay/CoinAttribute.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay/CoinManager.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<CoinAttribute> kCoinAttributeType{"CoinAttribute", [](auto& t) {
  t.Field("coinToBeAwarded", &CoinAttribute::coinToBeAwarded,
      "Currency the coin earns when collected (and its value in a reward shower)");
  t.Field("requiredLevelToBeSpawned", &CoinAttribute::requiredLevelToBeSpawned, "Not read by the game");
  t.Field("particleColor", &CoinAttribute::particleColor, "Colour of the reward coins it earns");
  t.Field("particleTrailColor", &CoinAttribute::particleTrailColor, "Not read by the game");
  t.Field("trailRendererReference", &CoinAttribute::trailRendererReference,
      "The coin's trail, turned on when the magnet pulls it");
  t.Method("OnGameEndCollect", &CoinAttribute::OnGameEndCollect);
}};

}  // namespace

void CoinAttribute::OnFirstFrame() {
  if (CoinManager* manager = CoinManager::Instance.Get()) {
    manager->AddOre(Node(), trailRendererReference);
  } else {
    engine::Log::Error("CoinAttribute: no CoinManager in the scene; the coin " + Object().Name() + " stays where it is");
  }
}

void CoinAttribute::OnTriggerEnter(engine::Collider& other) {
  if (m_IsCollected || !other.Object().CompareTag(kCollectorTag)) return;
  m_IsCollected = true;
  if (CoinManager* manager = CoinManager::Instance.Get()) {
    // Hands over the amount rather than crediting it here: a value of 12 becomes a request for two
    // reward coins of 6.
    manager->AddCoinToUser(coinToBeAwarded, particleColor);
  } else {
    engine::Log::Error("CoinAttribute: no CoinManager in the scene; the coin " + Object().Name() + " earned nothing");
  }
  GetEngine().Destroy(Object());
}

// Removes the coin without earning; m_IsCollected stays as it was.
void CoinAttribute::OnGameEndCollect() { GetEngine().Destroy(Object()); }

}  // namespace com::orvane::gameplay

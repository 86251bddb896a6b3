#pragma once
// A world coin placed in a level: on its first frame it hands itself to the CoinManager, which
// moves it; when its 2D trigger contact meets a collider tagged "Player" it earns its value as
// reward coins of its colour and removes itself.

#include "engine/effects/Trail.h"
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace com::orvane::gameplay {

class CoinAttribute final : public engine::ComponentOf<CoinAttribute> {
 public:
  static constexpr const char* kCollectorTag = "Player";

  // Editor values.
  int coinToBeAwarded = 1;
  int requiredLevelToBeSpawned = 0;
  engine::Color particleColor = engine::Color::White();
  engine::Color particleTrailColor = engine::Color::White();
  engine::Ref<engine::Trail> trailRendererReference;

  void OnGameEndCollect();
  bool IsCollected() const { return m_IsCollected; }

  void OnFirstFrame() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  // Two colliders of the collector can touch it in one step: it is earned once.
  bool m_IsCollected = false;
};

}  // namespace com::orvane::gameplay

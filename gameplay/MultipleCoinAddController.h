#pragma once
// The arguments of one burst of coin earnings, counted down by the burst's routine.

#include "engine/math/Vec3.h"

namespace com::orvane::gameplay {

struct MultipleCoinAddController {
  int m_NumberOfCoin = 0;
  engine::Vec3 m_CoinSpawnPosition;
  engine::Vec3 m_InitialPositionDisplacement;
  engine::Vec3 m_InitialDirection;
  double m_Multiplier = 1.0;
  bool m_ByPassCoinSpawningRule = true;
};

}  // namespace com::orvane::gameplay

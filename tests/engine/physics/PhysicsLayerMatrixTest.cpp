/*
 * Checks the table of which layers collide, where each layer has a 32-bit row with one bit for
 * each partner layer. Set reports whether it changed anything.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsLayerMatrix.h"

namespace engine {
namespace {

TEST(PhysicsLayerMatrix, EveryPairCollidesUntilSetApartAndSettingsAreSymmetric) {
  PhysicsLayerMatrix m;
  EXPECT_TRUE(m.Collide(0, 0));
  EXPECT_TRUE(m.Collide(31, 7));
  EXPECT_TRUE(m.Set(3, 9, false));
  EXPECT_FALSE(m.Collide(3, 9));
  EXPECT_FALSE(m.Collide(9, 3));
  EXPECT_TRUE(m.Collide(3, 3));
  // Only bit 9 is cleared, giving 0xFFFFFDFF; the same call cleared bit 3 in row 9.
  EXPECT_EQ(m.Row(3), ~(1u << 9));
  EXPECT_EQ(m.Row(9), ~(1u << 3));
  // Setting what already holds is no change.
  EXPECT_FALSE(m.Set(9, 3, false));
  EXPECT_TRUE(m.Set(9, 3, true));
  EXPECT_EQ(m.Row(3), 0xFFFFFFFFu);
  EXPECT_TRUE(m.Set(31, 31, false));
  EXPECT_FALSE(m.Collide(31, 31));
  EXPECT_EQ(m.Row(31), 0x7FFFFFFFu);
}

TEST(PhysicsLayerMatrix, LayersOutsideZeroTo31AreRefused) {
  Log::SetConsoleEnabled(false);
  LogCapture log;
  PhysicsLayerMatrix m;
  for (int bad : {-1, 32}) {
    EXPECT_FALSE(m.Set(bad, 0, false)) << bad;
    EXPECT_FALSE(m.Collide(bad, 0)) << bad;
    EXPECT_EQ(m.Row(bad), 0u) << bad;
  }
  // Each bad layer goes through three refused calls, yet the six calls leave only two messages.
  EXPECT_EQ(log.Count("PhysicsWorld: layer out of range"), 2);
  EXPECT_EQ(m.Row(0), 0xFFFFFFFFu);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace engine

#include "gameplay/DecylerController.h"

#include <gtest/gtest.h>

#include <memory>

#include "GameplayTestSupport.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Texture.h"
#include "gameplay/DecyleForTexture.h"
#include "gameplay/DecyleTexturesContainer.h"

namespace com::orvane::gameplay {
namespace {

using engine::Color;

constexpr Color kWall{0.1f, 0.1f, 0.1f, 1.0f};

// A 50 x 50 picture prepared in 5 x 5 square cells, and a controller that paints a copy of it.
struct RandomDecalFixture : test::GameplayEngine {
  engine::Texture picture{50, 50, kWall};
  const engine::Texture original{50, 50, kWall};
  std::unique_ptr<engine::Sprite> sprite = engine::Sprite::WholeOf(picture);
  DecyleTexturesContainer container;
  DecyleForTexture& painter = Make<DecyleForTexture>("Painter", [this](DecyleForTexture& p) {
    p.decyleTextureContainer = &container;
  });
  DecylerController& controller = MakeController();

  DecylerController& MakeController() {
    painter.ProcessTextureForDecyle(&picture, DecyleShape::square, true, 0.2f);
    engine.BeginBatch();
    engine::SceneObject& o = engine.CreateObject("Wall");
    o.AddComponent<engine::SpriteDrawer>().sprite = sprite.get();
    DecylerController& c = o.AddComponent<DecylerController>();
    c.decyleForTexture = &painter;
    c.defaultSpriteToDecyle = sprite.get();
    c.delayOfRandomDecyle = 0.5f;
    c.decyleColor.SetKeys({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {});
    engine.EndBatch();
    return c;
  }
  int Changed(const engine::Texture& t) const {
    int n = 0;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) n += t.GetPixel(x, y).r != original.GetPixel(x, y).r ? 1 : 0;
    }
    return n;
  }
};

// The routine paints its first decal at once on a copy shown on the renderer, then one each
// period; the shared picture is never written. Starting it twice runs one routine.
TEST(DecylerController, RandomDecalsPaintACopyOncePerPeriodAndStartOnce) {
  RandomDecalFixture f;
  f.controller.StartRandomDecyle();
  f.controller.StartRandomDecyle();
  engine::Texture* copy = f.controller.PaintedTexture();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, &f.picture);
  const engine::SpriteDrawer& drawer = *f.controller.Object().GetComponent<engine::SpriteDrawer>();
  EXPECT_EQ(drawer.sprite->texture.Get(), copy);
  EXPECT_FLOAT_EQ(drawer.sprite->pixelsPerUnit, 50.0f);
  EXPECT_EQ(f.controller.DecalsPainted(), 1);
  EXPECT_GT(f.Changed(*copy), 0);
  f.engine.RunFrames(60 * 2 + 1);  // 2 s: four more periods
  EXPECT_EQ(f.controller.DecalsPainted(), 5);
  EXPECT_EQ(f.Changed(f.picture), 0);

  // Stopping ends it at its next step; starting again paints a fresh copy.
  f.controller.StopRandomDecyle();
  f.engine.RunFrames(60);
  EXPECT_FALSE(f.controller.IsRandomDecyleRunning());
  EXPECT_EQ(f.controller.DecalsPainted(), 5);
  f.controller.StartRandomDecyle();
  EXPECT_EQ(f.controller.DecalsPainted(), 1);
  EXPECT_LE(f.Changed(*f.controller.PaintedTexture()), 100);  // one 10 x 10 cell
}

// A stop and a start within one period leave one routine running, not two.
TEST(DecylerController, StopAndStartWithinAPeriodRunsOneRoutine) {
  RandomDecalFixture f;
  f.controller.StartRandomDecyle();
  f.engine.RunFrames(5);
  f.controller.StopRandomDecyle();
  f.controller.StartRandomDecyle();
  f.engine.RunFrames(60 + 1);
  EXPECT_EQ(f.controller.DecalsPainted(), 3);  // at 0, 0.5 and 1 s after the restart
}

TEST(DecylerController, WithoutAPictureTheRoutineLogsAndEnds) {
  test::GameplayEngine e;
  DecylerController& c = e.Make<DecylerController>("Wall");
  c.StartRandomDecyle();
  EXPECT_FALSE(c.IsRandomDecyleRunning());
  EXPECT_TRUE(e.log.Contains(engine::LogLevel::Error, "needs defaultSpriteToDecyle"));
}

}  // namespace
}  // namespace com::orvane::gameplay

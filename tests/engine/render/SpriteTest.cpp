/*
 * Checks how sprites come from sprite files, from bare pictures and from textures made in code,
 * and how bad ones are reported. Asset names go through an AssetDatabase over the fixtures folder,
 * which hands out one shared object per name and type. The last test runs the scene file check on
 * a scene whose fields name sprites.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/asset/AssetDatabase.h"
#include "engine/scene/SceneFileCheck.h"

namespace engine {
namespace {

const std::string kAssets = BOXING_TEST_FIXTURES "/pictures/assets";

TEST(Sprite, ASpriteFileCutsItsRectangleWithItsPivotAndScale) {
  AssetDatabase db(kAssets);
  const Sprite* cut = db.Get<Sprite>("sprites/cut");
  ASSERT_NE(cut, nullptr);
  // 32 x 16 pixels at (16, 8) of a 64 x 32 sheet, pivot a quarter along the bottom, 8 pixels a unit.
  EXPECT_EQ(cut->PixelSize(), (Vec2{32, 16}));
  // 32 / 8 = 4 and 16 / 8 = 2 units.
  EXPECT_EQ(cut->Size(), (Vec2{4, 2}));
  // A quarter of 32 pixels is 8.
  EXPECT_EQ(cut->PivotPixels(), (Vec2{8, 0}));
  // 16 / 64 and 8 / 32 are both 0.25; the far corner is 48 / 64 and 24 / 32.
  EXPECT_EQ(cut->UvMin(), (Vec2{0.25f, 0.25f}));
  EXPECT_EQ(cut->UvMax(), (Vec2{0.75f, 0.75f}));
  EXPECT_EQ(cut->texture.Get(), db.Get<Texture>("textures/sheet")) << "the sheet is read once";
}

TEST(Sprite, ANameWithoutASpriteFileIsTheWholePicture) {
  AssetDatabase db(kAssets);
  const Sprite* whole = db.Get<Sprite>("textures/tiny");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->AssetName(), "textures/tiny");
  EXPECT_EQ(whole->texture.Get(), db.Get<Texture>("textures/tiny"));
  EXPECT_EQ(whole->PixelSize(), (Vec2{4, 2}));
  EXPECT_EQ(whole->pivot, (Vec2{0.5f, 0.5f}));
  // 4 pixels over 0.04 units means 100 pixels a unit when no file gives a scale.
  EXPECT_FLOAT_EQ(whole->Size().x, 0.04f);
  EXPECT_EQ(db.Get<Sprite>("textures/tiny"), whole);

  // Made in code from a texture, the same way.
  Texture painted(10, 20);
  const auto sprite = Sprite::WholeOf(painted, 10.0f);
  EXPECT_EQ(sprite->Size(), (Vec2{1, 2}));
  EXPECT_EQ(sprite->PivotPixels(), (Vec2{5, 10}));
  EXPECT_EQ(sprite->UvMax(), (Vec2{1, 1}));
}

TEST(Sprite, SpritesThatCannotBeShownAreRefusedWithTheReason) {
  AssetDatabase db(kAssets);
  struct Case {
    const char* name;
    const char* reason;
  };
  // The first rectangle starts at 48 and is 32 wide, so it ends at 80, past the sheet's 64.
  const Case cases[] = {
      {"sprites/outside", "rect (48, 0, 32 x 32) is not inside the 64 x 32 texture \"textures/sheet\""},
      {"sprites/nopicture", "textures/nothing.png"},
      {"textures/rnig", "no file " BOXING_TEST_FIXTURES "/pictures/assets/textures/rnig.json, and no file"},
      {"textures/broken", "not a PNG picture"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so an earlier message cannot satisfy a later search.
    std::string error;
    EXPECT_EQ(db.Load(c.name, typeid(Sprite), error), nullptr) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(Sprite, TheFileCheckResolvesEverySpriteAScenesNames) {
  std::ostringstream out;
  const std::string scene = kAssets + "/scenes/Pictures.json";
  EXPECT_EQ(CheckSceneFiles({scene}, out), 3) << out.str();
  const std::string text = out.str();
  EXPECT_NE(text.find(scene + ":9:82: Canvas/Ring: UIImage.sprite: cannot load asset \"textures/rnig\""), std::string::npos)
      << text;
  EXPECT_NE(text.find("Canvas/Broken: UIImage.sprite"), std::string::npos) << text;
  EXPECT_NE(text.find("Canvas/Outside: UIImage.sprite"), std::string::npos) << text;
  // Object names stand in the error lines, so a missing name means no error on that object.
  EXPECT_EQ(text.find("Whole"), std::string::npos) << "the drawer's fields all read: " << text;
  EXPECT_EQ(text.find("Cut"), std::string::npos) << "the mask's fields all read: " << text;
}

}  // namespace
}  // namespace engine

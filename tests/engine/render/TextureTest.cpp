/*
 * Checks a texture's pixel access, its byte storage, copying and reading from PNG files. Writes
 * outside the picture are refused, while reads outside are moved to the nearest edge. The version
 * number goes up with a change to the pixels and stays put on a refused write, which tells a user
 * of the texture whether to upload it again.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/asset/AssetDatabase.h"

namespace engine {
namespace {

const std::string kAssets = BOXING_TEST_FIXTURES "/pictures/assets";

TEST(Texture, WritesInsideThePictureLandAndWritesPastAnEdgeChangeNothing) {
  Texture t(4, 3, Color::Black());
  struct Case {
    int x, y;
    bool inside;
  };
  // The INT_MIN and INT_MAX cases need the range check to come before any index arithmetic, which
  // could overflow.
  const Case cases[] = {
      {0, 0, true},   {3, 0, true},   {0, 2, true},       {3, 2, true},        {2, 1, true},
      {-1, 0, false}, {4, 0, false},  {0, -1, false},     {0, 3, false},       {4, 3, false},
      {-1, -1, false}, {INT_MIN, 0, false}, {0, INT_MAX, false}, {INT_MAX, INT_MAX, false},
  };
  for (const Case& c : cases) {
    // A full copy, because a bad write can land elsewhere: (4, 0) in a picture 4 wide has the same
    // flat index, 4, as (0, 1).
    const std::vector<uint8_t> before = t.Bytes();
    const uint64_t version = t.Version();
    EXPECT_EQ(t.SetPixel(c.x, c.y, Color::Red()), c.inside) << c.x << ", " << c.y;
    if (c.inside) {
      EXPECT_EQ(t.GetPixel(c.x, c.y), Color::Red()) << c.x << ", " << c.y;
      EXPECT_GT(t.Version(), version) << "a change is a new version";
    } else {
      EXPECT_EQ(t.Bytes(), before) << c.x << ", " << c.y;
      EXPECT_EQ(t.Version(), version) << "nothing changed, nothing to upload";
    }
  }
}

TEST(Texture, ReadsPastAnEdgeGiveTheNearestEdgePixel) {
  // Four different corners show that each axis is clamped on its own: (INT_MIN, INT_MAX) becomes
  // (0, 1), which is blue. Column 1 stays black.
  Texture t(3, 2, Color::Black());
  t.SetPixel(0, 0, Color::Red());
  t.SetPixel(2, 0, Color::Green());
  t.SetPixel(0, 1, Color::Blue());
  t.SetPixel(2, 1, Color::White());
  struct Case {
    int x, y;
    Color expected;
  };
  const Case cases[] = {
      {-1, 0, Color::Red()},        {-100, -100, Color::Red()}, {3, 0, Color::Green()},
      {INT_MAX, -1, Color::Green()}, {0, 2, Color::Blue()},     {INT_MIN, INT_MAX, Color::Blue()},
      {5, 5, Color::White()},       {1, -1, Color::Black()},    {1, 7, Color::Black()},
  };
  for (const Case& c : cases) EXPECT_EQ(t.GetPixel(c.x, c.y), c.expected) << c.x << ", " << c.y;

  // With no pixels there is no nearest edge, so a read gives the clear colour.
  const Texture empty(0, 0);
  EXPECT_EQ(empty.GetPixel(0, 0), Color::Clear());
  Texture none(-3, 5);
  EXPECT_EQ(none.Width(), 0) << "a side below 0 is 0";
  EXPECT_FALSE(none.SetPixel(0, 0, Color::Red()));
}

TEST(Texture, ColoursAreKeptAsBytesWithinZeroToOne) {
  Texture t(1, 1);
  // NaN needs its own care: it fails ordinary comparisons, and converting it to an integer is
  // undefined. 0.5 * 255 = 127.5 is stored as 128.
  t.SetPixel(0, 0, {1.5f, -0.2f, std::numeric_limits<float>::quiet_NaN(), 0.5f});
  EXPECT_EQ(t.Bytes()[0], 255);
  EXPECT_EQ(t.Bytes()[1], 0);
  EXPECT_EQ(t.Bytes()[2], 0) << "NaN reads as 0";
  EXPECT_EQ(t.Bytes()[3], 128);
}

TEST(Texture, CopiesPixelsOnlyFromAPictureOfItsSize) {
  Texture from(2, 2, Color::Blue());
  Texture same(2, 2);
  Texture other(3, 2, Color::Green());
  EXPECT_TRUE(same.CopyPixels(from));
  EXPECT_EQ(same.GetPixel(1, 1), Color::Blue());
  EXPECT_FALSE(other.CopyPixels(from));
  EXPECT_EQ(other.GetPixel(0, 0), Color::Green());
}

TEST(Texture, APngIsReadWithItsBottomRowAsRowZero) {
  std::string error;
  // PNG stores the top row first, so reading has to turn the rows over: the file's top row becomes
  // y = 1 here.
  const auto t = Texture::ReadPng(kAssets + "/textures/tiny.png", error);
  ASSERT_NE(t, nullptr) << error;
  ASSERT_EQ(t->Width(), 4);
  ASSERT_EQ(t->Height(), 2);
  // The file's top row: red, green, blue, white; its bottom row: black, clear, grey, yellow.
  EXPECT_EQ(t->GetPixel(0, 1), Color::Red());
  EXPECT_EQ(t->GetPixel(3, 1), Color::White());
  EXPECT_EQ(t->GetPixel(0, 0), Color::Black());
  // Just the alpha is compared, so the colour under a fully transparent pixel is left open.
  EXPECT_EQ(t->GetPixel(1, 0).a, 0.0f);
  EXPECT_EQ(t->GetPixel(3, 0), (Color{1, 1, 0, 1}));

  EXPECT_EQ(Texture::ReadPng(kAssets + "/textures/broken.png", error), nullptr);
  EXPECT_NE(error.find("broken.png: not a PNG picture"), std::string::npos) << error;
  EXPECT_EQ(Texture::ReadPng(kAssets + "/textures/absent.png", error), nullptr);
  EXPECT_NE(error.find("no file"), std::string::npos) << error;
}

TEST(Texture, FieldsNamingATextureShareOnePictureFromTheAssetsFolder) {
  AssetDatabase db(kAssets);
  Texture* t = db.Get<Texture>("textures/tiny");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->AssetName(), "textures/tiny");
  EXPECT_EQ(db.Get<Texture>("textures/tiny"), t) << "read once";
  std::string error;
  EXPECT_EQ(db.Load("../tiny", typeid(Texture), error), nullptr) << "no path out of the assets folder";
  EXPECT_NE(error.find("is not an asset name"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine

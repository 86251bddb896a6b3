/*
 * Checks that prepared decal grids survive the forms they are stored in: the packed cell text,
 * which is Base64, and a container file loaded through the asset database. The round-trip tests
 * make a grid from a fixed seed, pass it through one of those forms and compare the cells, floats
 * bit for bit. The others give damaged text or altered files and expect a refusal. Because the
 * grids are seeded, one loaded from disk can be compared with one prepared on the spot.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameplayTestSupport.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/asset/Base64.h"
#include "engine/core/StdCompat.h"
#include "engine/random/Random.h"
#include "engine/render/Texture.h"
#include "gameplay/DecyleContainerFile.h"
#include "gameplay/DecyleForTexture.h"
#include "gameplay/DecyleTexturesContainer.h"
#include "gameplay/PixelGroupPacking.h"

namespace com::orvane::gameplay {
namespace {

// An ASSERT here returns from this helper only, so the calling test carries on after a mismatch.
// The sizes are asserted before the loops index into b, which keeps a shorter b from being read
// past its end.
void ExpectSameCells(const std::vector<PixelGroupInfo>& a, const std::vector<PixelGroupInfo>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) {
    ASSERT_EQ(a[k].pixelGroupPosition, b[k].pixelGroupPosition) << k;
    ASSERT_EQ(a[k].numberOfPixelsInThisGroup, b[k].numberOfPixelsInThisGroup) << k;
    ASSERT_EQ(a[k].pixelInfo.size(), b[k].pixelInfo.size()) << k;
    for (size_t i = 0; i < a[k].pixelInfo.size(); ++i) {
      ASSERT_EQ(a[k].pixelInfo[i].pixelPosition, b[k].pixelInfo[i].pixelPosition) << k << " " << i;
      // Comparing the bits is stricter than comparing floats: 0.0f and -0.0f count as different,
      // and a NaN matches a NaN with the same bits.
      ASSERT_EQ(engine::compat::bit_cast<uint32_t>(a[k].pixelInfo[i].colorSaturation),
                engine::compat::bit_cast<uint32_t>(b[k].pixelInfo[i].colorSaturation))
          << k << " " << i;
    }
  }
}

// Equal arguments and seed have to give equal cells, which the shipped-asset test relies on. The
// check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
DecyleTextureInfo Prepared(int side, DecyleShape shape, float area, float spread, float density, uint64_t seed) {
  engine::Texture t(side, side);
  engine::Random random(seed);
  DecyleTextureInfo out;
  EXPECT_TRUE(DecyleForTexture::PrepareGrid(t, shape, area, spread, density, random, out));
  return out;
}

TEST(Base64, RoundTripsEveryLengthAndRefusesDamagedText) {
  std::vector<uint8_t> bytes;
  // Each pass tests the bytes gathered so far and then adds one, so the lengths run from 0 to 39
  // and meet all three remainders modulo 3, which decide the padding.
  for (int n = 0; n < 40; ++n) {
    std::vector<uint8_t> back;
    ASSERT_TRUE(engine::base64::Decode(engine::base64::Encode(bytes), back)) << n;
    EXPECT_EQ(back, bytes) << n;
    bytes.push_back(static_cast<uint8_t>(n * 37 + 11));
  }
  EXPECT_EQ(engine::base64::Encode({'M', 'a'}), "TWE=");
  std::vector<uint8_t> out;
  // In order: a length that is no multiple of four, padding before data twice, text after a
  // finished padded group, a space, and a character outside the alphabet.
  for (const char* bad : {"TWE", "TW=E", "T=E=", "TWE=TWE=", "TW E", "TWE*"}) {
    EXPECT_FALSE(engine::base64::Decode(bad, out)) << bad;
  }
}

// Square and speckled circle grids come back from the packed form bit for bit, in far less space
// than their records take in memory.
TEST(PixelGroupPacking, SquareAndCircleGridsRoundTripExactlyAndSmall) {
  test::QuietLog quiet;
  for (const DecyleTextureInfo& e : {Prepared(500, DecyleShape::square, 0.05f, 1.0f, 0.05f, 3),
                                     Prepared(64, DecyleShape::circle, 0.25f, 2.5f, 0.3f, 3)}) {
    const std::string text = PackPixelGroups(e.pixelGroupInfo);
    std::vector<PixelGroupInfo> back;
    std::string error;
    ASSERT_TRUE(UnpackPixelGroups(text, back, error)) << error;
    ExpectSameCells(back, e.pixelGroupInfo);
    // Picks out the square grid: 500 * 0.05 = 25 pixels a side, so 20 x 20 = 400 cells. 150,000
    // Base64 characters stand for 112,500 bytes, so the limit is under half a byte a record.
    if (e.numberOfPixelGroupInfo == 400) {
      EXPECT_LT(text.size(), 150'000u);  // 250,000 records
    }
  }
}

TEST(PixelGroupPacking, DamagedTextIsRefusedWithAReason) {
  test::QuietLog quiet;
  const std::string good = PackPixelGroups(Prepared(40, DecyleShape::circle, 0.25f, 2.0f, 0.5f, 1).pixelGroupInfo);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(engine::base64::Decode(good, bytes));
  std::vector<uint8_t> wrongMark = bytes;
  wrongMark[0] = 'X';
  // No cell data follows the count, so the reader has to report that the text ends early and
  // cannot take the count at its word.
  std::vector<uint8_t> hugeCount = {'P', 'G', 1, 0xff, 0xff, 0xff, 0xff, 0x0f};
  std::vector<uint8_t> extra = bytes;
  extra.push_back(0);
  // One cell with one run of 2^30 pixels of one weight: more than a grid may hold.
  std::vector<uint8_t> bomb = {'P', 'G', 1, 1, 0, 0, 0, 1, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x08, 0, 0, 0x80, 0x3f};
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"not base64", "@@@@", "not base64"},
      {"cut short", engine::base64::Encode(std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)),
       "cut short"},
      {"wrong mark", engine::base64::Encode(wrongMark), "packed-grid mark"},
      {"a count past the data", engine::base64::Encode(hugeCount), "cut short"},
      {"bytes after the end", engine::base64::Encode(extra), "after the last cell"},
      {"too many pixels", engine::base64::Encode(bomb), "more than"},
  };
  for (const Case& c : cases) {
    std::vector<PixelGroupInfo> out;
    // Fresh for each case, so a reason left by the case before cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(UnpackPixelGroups(c.text, out, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// The showcase ships its walls prepared: entry 0 the brick wall's 500 x 500 square grid, entry 1 the
// tiles' speckled circles, both as a fresh preparation gives them (the tool's seed is 1), in a file
// of well under a megabyte.
TEST(DecyleTexturesContainer, TheShippedShowcaseContainerHoldsItsWallsPrepared) {
  test::QuietLog quiet;
  const std::string root = BOXING_SOURCE_DIR "/assets";
  EXPECT_LT(std::filesystem::file_size(root + "/showcase/PaintDecals.json"), 1'000'000u);
  engine::AssetDatabase db(root);
  const DecyleTexturesContainer* c = db.Get<DecyleTexturesContainer>("showcase/PaintDecals");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Count(), 2);
  const DecyleTextureInfo& wall = c->decyleTextureInfo[0];
  ASSERT_NE(wall.texture2D.Get(), nullptr);
  EXPECT_EQ(wall.texture2D->AssetName(), "textures/paint-wall");
  EXPECT_EQ(wall.texture2D.Get(), db.Get<engine::Texture>("textures/paint-wall"));
  EXPECT_TRUE(wall.packedPixelGroupInfo.empty());
  long long records = 0;
  for (const PixelGroupInfo& g : wall.pixelGroupInfo) records += g.numberOfPixelsInThisGroup;
  EXPECT_EQ(records, 250'000);
  // Needs the arguments and seed the shipped entry was made with. If a change to PrepareGrid
  // alters its cells, the asset has to be prepared again for this to hold.
  ExpectSameCells(wall.pixelGroupInfo, Prepared(500, DecyleShape::square, 0.05f, 1.0f, 0.05f, 1).pixelGroupInfo);
  const DecyleTextureInfo& tiles = c->decyleTextureInfo[1];
  EXPECT_EQ(tiles.texture2D->AssetName(), "textures/paint-tiles");
  ExpectSameCells(tiles.pixelGroupInfo, Prepared(160, DecyleShape::circle, 0.125f, 2.0f, 0.3f, 1).pixelGroupInfo);
}

// What the tool writes reads back; a file whose cells do not match its counts, or that gives the
// cells twice, is refused whole.
TEST(DecyleTexturesContainer, FileTextReadsBackAndInconsistentEntriesAreRefused) {
  test::QuietLog quiet;
  const std::filesystem::path dir = std::filesystem::path(BOXING_TEST_BINARY_DIR) / "decal-container";
  // Clears what an earlier run left, so no old file can be loaded in place of one written here.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "textures");
  std::filesystem::copy_file(BOXING_SOURCE_DIR "/assets/textures/paint-tiles.png", dir / "textures/tiles.png");
  engine::AssetDatabase db(dir.string());
  engine::Texture* tiles = db.Get<engine::Texture>("textures/tiles");
  ASSERT_NE(tiles, nullptr);
  DecyleTexturesContainer made;
  // 160 * 0.25 gives cells 40 pixels wide, 4 x 4 = 16 of them; the edit of the count below
  // searches for that 16.
  DecyleTextureInfo entry = Prepared(160, DecyleShape::square, 0.25f, 1.0f, 0.0f, 1);
  entry.texture2D = tiles;
  made.AddDecyleTextureInfo(tiles, entry);
  std::string text;
  std::string error;
  ASSERT_TRUE(DecyleContainerFileText(made, text, error)) << error;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // database reads it.
  auto write = [&](const std::string& name, const std::string& body) { std::ofstream(dir / (name + ".json")) << body; };
  write("good", text);
  const DecyleTexturesContainer* back = db.Get<DecyleTexturesContainer>("good");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->decyleTextureInfo[0].texture2D.Get(), tiles);
  ExpectSameCells(back->decyleTextureInfo[0].pixelGroupInfo, entry.pixelGroupInfo);

  std::string miscounted = text;
  // The searched text is 28 characters long. If the writer's spacing or the count changed, find
  // would give npos and replace would throw std::out_of_range.
  miscounted.replace(miscounted.find("\"numberOfPixelGroupInfo\": 16"), 28, "\"numberOfPixelGroupInfo\": 17");
  write("miscounted", miscounted);
  std::string twice = text;
  // Replacing zero characters inserts the list in front of the count and leaves the rest of the
  // entry as written.
  twice.replace(twice.find("\"numberOfPixelGroupInfo\""), 0, "\"pixelGroupInfo\": [{}], ");
  write("twice", twice);
  for (const char* name : {"miscounted", "twice"}) {
    std::string why;
    EXPECT_EQ(db.Load(name, why), nullptr) << name;
    EXPECT_NE(why.find("decyleTextureInfo[0]"), std::string::npos) << name << ": " << why;
  }
  // A texture made in code has no name a file could hold.
  engine::Texture unnamed(8, 8);
  DecyleTexturesContainer code;
  code.AddDecyleTextureInfo(&unnamed, Prepared(8, DecyleShape::square, 0.5f, 1.0f, 0.0f, 1));
  code.decyleTextureInfo[0].texture2D = &unnamed;
  EXPECT_FALSE(DecyleContainerFileText(code, text, error));
}

}  // namespace
}  // namespace com::orvane::gameplay

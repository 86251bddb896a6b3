#include "engine/window/UiRenderer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

#include "../ui/UiTestScene.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/window/ImGuiColor.h"

namespace engine {
namespace {

// ImGui without a window or GL: the renderer's output is read back from the draw list.
class UiRendererTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  void SetUp() override {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kWidth, kHeight);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    s.input.SetScreenSize(kWidth, kHeight);
  }
  void TearDown() override { ImGui::DestroyContext(context_); }

  // Draws the UI as a window frame would and returns the vertices of one colour, in ImGui's
  // coordinates (window points from the top left).
  std::vector<ImVec2> Draw(Color colour) {
    ImGui::NewFrame();
    renderer.Draw(s.ui, WindowPixels{kWidth, kHeight, kWidth, kHeight});
    std::vector<ImVec2> out;
    const ImU32 wanted = ToImColor(colour);
    for (const ImDrawVert& v : ImGui::GetBackgroundDrawList()->VtxBuffer) {
      if (v.col == wanted) out.push_back(v.pos);
    }
    ImGui::EndFrame();
    return out;
  }
  static ImVec2 Min(const std::vector<ImVec2>& v) {
    ImVec2 m(1e9f, 1e9f);
    for (const ImVec2& p : v) m = ImVec2(std::min(m.x, p.x), std::min(m.y, p.y));
    return m;
  }
  static ImVec2 Max(const std::vector<ImVec2>& v) {
    ImVec2 m(-1e9f, -1e9f);
    for (const ImVec2& p : v) m = ImVec2(std::max(m.x, p.x), std::max(m.y, p.y));
    return m;
  }

  ImGuiContext* context_ = nullptr;
  test::UiTestScene s;
  UiRenderer renderer;
};

constexpr Color kPanel{0.2f, 0.4f, 0.6f, 1.0f};

TEST_F(UiRendererTest, AnImageIsARectangleWithTheScreensYFlipped) {
  // 100 x 50 with its centre 80 px from the left and 60 px from the bottom.
  s.Box("panel", {80, 60}, {100, 50}).AddComponent<UIImage>().color = kPanel;
  s.engine.RunFrame();
  const auto v = Draw(kPanel);
  ASSERT_FALSE(v.empty());
  EXPECT_FLOAT_EQ(Min(v).x, 30.0f);
  EXPECT_FLOAT_EQ(Max(v).x, 130.0f);
  EXPECT_FLOAT_EQ(Min(v).y, kHeight - 85.0f);
  EXPECT_FLOAT_EQ(Max(v).y, kHeight - 35.0f);
}

TEST_F(UiRendererTest, FilledImagesShowTheirFillFromTheirOrigin) {
  struct Case {
    UIFillMethod method;
    int origin;
    float fill;
    ImVec2 min, max;  // ImGui coordinates of the filled part of a 100 x 100 image at (100..200, 100..200)
  };
  const Case cases[] = {
      {UIFillMethod::Horizontal, 0, 0.25f, {100, 100}, {125, 200}},  // from the left
      {UIFillMethod::Horizontal, 1, 0.25f, {175, 100}, {200, 200}},  // from the right
      {UIFillMethod::Vertical, 0, 0.25f, {100, 175}, {200, 200}},    // from the bottom (ImGui's larger y)
      {UIFillMethod::Vertical, 1, 0.25f, {100, 100}, {200, 125}},    // from the top
      {UIFillMethod::Radial360, 2, 0.25f, {150, 100}, {200, 150}},   // a quarter clockwise from the top
      {UIFillMethod::Radial360, 0, 0.25f, {100, 150}, {150, 200}},   // a quarter clockwise from the bottom
      {UIFillMethod::Horizontal, 0, 1.5f, {100, 100}, {200, 200}},   // shown within 0..1
  };
  UIImage& image = s.Box("bar", {150, kHeight - 150.0f}, {100, 100}).AddComponent<UIImage>();
  image.color = kPanel;
  image.type = UIImageType::Filled;
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.fill;
    s.engine.RunFrame();
    const auto v = Draw(kPanel);
    ASSERT_FALSE(v.empty());
    const ImVec2 lo = Min(v), hi = Max(v);
    EXPECT_NEAR(lo.x, c.min.x, 0.6f) << static_cast<int>(c.method) << " from " << c.origin;
    EXPECT_NEAR(lo.y, c.min.y, 0.6f) << static_cast<int>(c.method) << " from " << c.origin;
    EXPECT_NEAR(hi.x, c.max.x, 0.6f) << static_cast<int>(c.method) << " from " << c.origin;
    EXPECT_NEAR(hi.y, c.max.y, 0.6f) << static_cast<int>(c.method) << " from " << c.origin;
  }
  image.fillAmount = 0.0f;
  s.engine.RunFrame();
  EXPECT_TRUE(Draw(kPanel).empty()) << "an empty fill draws nothing";
}

TEST_F(UiRendererTest, ALabelDrawsItsPlainTextInItsColour) {
  constexpr Color kText{1.0f, 0.9f, 0.1f, 1.0f};
  UILabel& label = s.Box("label", {200, 150}, {300, 60}).AddComponent<UILabel>();
  label.color = kText;
  label.text = "<i>Level</i> 12";
  s.engine.RunFrame();
  const auto tagged = Draw(kText);
  label.text = "Level 12";
  s.engine.RunFrame();
  const auto plain = Draw(kText);
  EXPECT_EQ(tagged.size(), plain.size()) << "the tags are not drawn";
  EXPECT_EQ(plain.size(), 7u * 4u) << "four corners for each of the seven glyphs";
  // Centred in its rectangle.
  EXPECT_NEAR((Min(plain).x + Max(plain).x) * 0.5f, 200.0f, 2.0f);
  EXPECT_NEAR((Min(plain).y + Max(plain).y) * 0.5f, 150.0f, label.fontSize * 0.5f);
}

TEST_F(UiRendererTest, RichTextRunsDrawInTheirColourAndSizeAndUnknownTagsAsText) {
  constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
  constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
  UILabel& label = s.Box("label", {200, 150}, {380, 120}).AddComponent<UILabel>();
  label.color = kText;
  label.fontSize = 20.0f;
  label.text = "<color=#00FF00>AB</color>CD<size=60>E</size>";
  s.engine.RunFrame();
  const auto green = Draw(kGreen);
  const auto white = Draw(kText);
  EXPECT_EQ(green.size(), 2u * 4u) << "A and B in the tag's colour";
  ASSERT_EQ(white.size(), 3u * 4u) << "C, D and E in the label's";
  // E, three times the size, is three times as tall as D, and both stand on one baseline.
  auto glyph = [&](size_t i) { return std::vector<ImVec2>(white.begin() + static_cast<long>(i * 4), white.begin() + static_cast<long>(i * 4 + 4)); };
  const auto d = glyph(1), e = glyph(2);
  EXPECT_GT(Max(e).y - Min(e).y, 2.5f * (Max(d).y - Min(d).y));
  EXPECT_NEAR(Max(e).y, Max(d).y, 3.0f);
  // A tag the label does not know is its text: eight glyphs.
  label.text = "<u>A</u>";
  s.engine.RunFrame();
  EXPECT_EQ(Draw(kText).size(), 8u * 4u);
  // Without rich text, every tag is text.
  label.text = "<b>A</b>";
  label.richText = false;
  s.engine.RunFrame();
  EXPECT_EQ(Draw(kText).size(), 8u * 4u);
}

TEST_F(UiRendererTest, BoldAndObliqueRunsAreDrawnFromTheirFacesOrMadeFromTheRegularOne) {
  constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
  UILabel& label = s.Box("label", {200, 150}, {380, 80}).AddComponent<UILabel>();
  label.color = kText;
  auto extent = [&](const char* text) {
    label.text = text;
    s.engine.RunFrame();
    const auto v = Draw(kText);
    return std::pair{Max(v).x - Min(v).x, v.size()};
  };
  // ImGui's own font has no bold or oblique face: bold is drawn twice, a little apart, and the
  // oblique glyphs lean right (their tops further right than their bottoms).
  const auto regular = extent("TAP TO FIGHT");
  const auto bold = extent("<b>TAP TO FIGHT</b>");
  EXPECT_GT(bold.first, regular.first);
  EXPECT_EQ(bold.second, 2 * regular.second);
  label.text = "<i>I</i>";
  s.engine.RunFrame();
  const auto slanted = Draw(kText);
  ASSERT_EQ(slanted.size(), 4u);
  EXPECT_GT(slanted[0].x, slanted[3].x) << "the glyph's top-left corner right of its bottom-left";
}

TEST_F(UiRendererTest, ElementsDestroyedAtTheEndOfTheFrameAreNotDrawn) {
  s.Box("panel", {80, 60}, {100, 50}).AddComponent<UIImage>().color = kPanel;
  s.engine.RunFrame();
  ASSERT_FALSE(Draw(kPanel).empty());
  // A scene switch happens after the frame's draw phase listed the panel.
  s.engine.Scenes().Register("Empty", [](Engine&) {});
  s.engine.Scenes().LoadScene("Empty");
  s.engine.RunFrame();
  EXPECT_TRUE(Draw(kPanel).empty());
}

}  // namespace
}  // namespace engine

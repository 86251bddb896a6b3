/*
 * Draws through the engine's Overlay into a sink that records each call, then checks the records.
 * Overlay::Of() gives the engine's one overlay, which passes text and boxes on to the sink it was
 * last given. Components draw from OnOverlay, which the engine calls while the overlay is enabled,
 * but drawing directly on the overlay works as well.
 */
#include "engine/window/Overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct RecordingSink final : OverlaySink {
  struct Call {
    std::string text;  // empty for a box
    OverlayRect rect;
    float fontSize;
    Color color;
    OverlayAlign align;
  };
  std::vector<Call> calls;
  void DrawText(const OverlayRect& r, std::string_view text, float size, Color c, OverlayAlign a) override {
    calls.push_back({std::string(text), r, size, c, a});
  }
  // Boxes have no text, size or alignment, so fixed values fill those fields and both kinds of
  // call share one list in the order drawn.
  void DrawBox(const OverlayRect& r, Color c) override { calls.push_back({"", r, 0.0f, c, OverlayAlign::UpperLeft}); }
};

// Draws what a frame-time line would, from its overlay hook.
struct FpsLine final : ComponentOf<FpsLine> {
  void OnOverlay() override {
    Overlay::Of(GetEngine()).Label({0, 0, 1080, 48}, "16.7 ms (60 fps)", 48, Color::Green());
  }
};

TEST(Overlay, WithoutASinkNothingIsDrawnAndNothingFails) {
  Engine engine;
  engine.CreateObject("fps").AddComponent<FpsLine>();
  // The overlay is enabled so that the hook does run and calls Label() with no sink set.
  engine.SetOverlayEnabled(true);
  engine.RunFrame();
  EXPECT_FALSE(Overlay::Of(engine).IsDrawing());
  EXPECT_EQ(&Overlay::Of(engine), engine.Service<Overlay>()) << "one overlay per engine";
}

TEST(Overlay, ComponentsDrawThroughTheSinkFromTheirOverlayHook) {
  Engine engine;
  RecordingSink sink;
  Overlay::Of(engine).SetSink(&sink);
  engine.CreateObject("fps").AddComponent<FpsLine>();
  engine.RunFrame();
  EXPECT_TRUE(sink.calls.empty()) << "the hook runs only while the overlay is enabled";
  engine.SetOverlayEnabled(true);
  engine.RunFrame();
  // The count is exactly one because the frame before enabling recorded nothing.
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].text, "16.7 ms (60 fps)");
  EXPECT_EQ(sink.calls[0].fontSize, 48.0f);
  EXPECT_EQ(sink.calls[0].color, Color::Green());
  EXPECT_EQ(sink.calls[0].rect.width, 1080.0f);
}

TEST(Overlay, TextSitsAtItsTopLeftCornerEmptyTextIsSkippedBoxesPassThrough) {
  Engine engine;
  RecordingSink sink;
  Overlay& overlay = Overlay::Of(engine);
  overlay.SetSink(&sink);
  overlay.Text(12, 34, "hello");
  overlay.Text(0, 0, "");
  overlay.Label({0, 0, 10, 10}, "", 20, Color::White());
  overlay.Box({1, 2, 3, 4}, Color::Red());
  // Four calls leave two records, since the empty Text and the empty Label are dropped before the
  // sink. The box is therefore at index 1.
  ASSERT_EQ(sink.calls.size(), 2u);
  EXPECT_EQ(sink.calls[0].rect.x, 12.0f);
  EXPECT_EQ(sink.calls[0].rect.y, 34.0f);
  EXPECT_EQ(sink.calls[0].align, OverlayAlign::UpperLeft);
  EXPECT_EQ(sink.calls[0].fontSize, Overlay::kDefaultFontSize);
  EXPECT_EQ(sink.calls[1].rect.height, 4.0f);
  EXPECT_EQ(sink.calls[1].color, Color::Red());
  // A null sink detaches the recorder, so the next box is dropped and the count stays at 2.
  overlay.SetSink(nullptr);
  overlay.Box({1, 2, 3, 4}, Color::Red());
  EXPECT_EQ(sink.calls.size(), 2u);
}

}  // namespace
}  // namespace engine

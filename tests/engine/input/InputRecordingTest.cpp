/*
 * Records an engine run to a text file and checks that a replay gives exactly the same frame
 * times, touches and screen changes. RecordingClock wraps the run's clock and keeps its last
 * delta; RecordingTouchSource is given the scripted touches, that clock and the input. After
 * Finish, ReplayTouchSource loads the file and serves touches by frame number, while ReplayClock
 * hands out the deltas. The other tests check that a bad path is refused at Create and a malformed
 * file at Load, with an error that names the problem.
 */
#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/RecordedClock.h"
#include "engine/input/ScriptedTouchSource.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path TestFile(const std::string& name) {
  const fs::path dir = fs::path(BOXING_TEST_BINARY_DIR) / "recordings";
  fs::create_directories(dir);
  return dir / name;
}

// A clock with uneven frames, as a window's are.
class UnevenClock final : public Clock {
 public:
  // Cycles through the four deltas, so a run of eight frames uses each one twice.
  double NextFrameDelta() override { return deltas[static_cast<size_t>(n++) % deltas.size()]; }
  std::vector<double> deltas{0.1 / 3.0, 1.0 / 60.0, 0.0123456789, 0.07};
  int n = 0;
};

TEST(InputRecording, AWindowRunsDeltasFingersAndScreenChangesReplayExactly) {
  const fs::path file = TestFile("uneven.rec");
  ScriptedTouchSource script;
  // Finger 0 goes down at frame 2, moves at 4 and is cancelled at 6; finger 7 goes down at 3 and
  // up at 5. A coordinate such as 1/3 has no short exact decimal, which puts the number text to
  // the test.
  script.Press(2, {10.1f, 20.3f}, 0).Press(3, {300.7f, 1.0f / 3.0f}, 7).MoveTo(4, {11.5f, 21.25f}, 0).Release(5, 7).Cancel(6, 0);
  std::vector<std::vector<Touch>> played;
  std::vector<double> deltas;
  uint64_t frames = 0;
  {
    auto clock = std::make_unique<RecordingClock>(std::make_unique<UnevenClock>());
    // Kept because the clock is moved into the engine below; the pointer is good until the engine
    // goes at the end of this block.
    RecordingClock* recording = clock.get();
    EngineOptions options;
    options.clock = std::move(clock);
    Engine engine(std::move(options));
    Input& input = Input::Install(engine);
    input.SetScreenSize(360, 640);
    RecordingHeader header;
    header.seed = 42;
    header.scene = "Somewhere";
    header.screenWidth = 360;
    header.screenHeight = 640;
    header.settings = {{"count", 3}, {"ratio", 0.1f}, {"name", std::string("x")}};
    std::string error;
    auto recorder = RecordingTouchSource::Create(file, header, {&script, recording, &input}, error);
    ASSERT_TRUE(recorder) << error;
    input.SetSource(recorder.get());
    for (int i = 0; i < 8; ++i) {
      // Comes before the fourth RunFrame, so the change belongs to frame 4: i counts from 0 and
      // frames from 1.
      if (i == 3) input.SetScreenSize(720, 1280);
      engine.RunFrame();
      played.push_back(input.Touches());
      deltas.push_back(recording->LastDelta());
    }
    frames = engine.GetTime().FrameCount();
    ASSERT_TRUE(recorder->Finish(frames)) << recorder->Error();
    // The input was given a bare pointer, and the recorder is destroyed before the engine, so it
    // is detached here.
    input.SetSource(nullptr);
  }

  std::string error;
  auto replay = ReplayTouchSource::Load(file, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->Header().seed, 42u);
  EXPECT_EQ(replay->Header().scene, "Somewhere");
  ASSERT_EQ(replay->Header().settings.size(), 3u);
  EXPECT_TRUE(replay->HasEnd());
  EXPECT_EQ(replay->LastFrame(), frames);
  EXPECT_EQ(replay->ScreenChangeAt(4), (Vec2Int{720, 1280}));
  EXPECT_FALSE(replay->ScreenChangeAt(5));

  ReplayClock clock(*replay);
  for (size_t i = 0; i < played.size(); ++i) {
    // The clock takes no frame number and hands out the next delta on each call, so it has to be
    // stepped in frame order beside the polls.
    EXPECT_EQ(clock.NextFrameDelta(), deltas[i]) << "frame " << i + 1;
    std::vector<Touch> out;
    replay->Poll(i + 1, out);
    ASSERT_EQ(out.size(), played[i].size()) << "frame " << i + 1;
    for (size_t k = 0; k < out.size(); ++k) {
      EXPECT_EQ(out[k].index, played[i][k].index);
      EXPECT_EQ(out[k].phase, played[i][k].phase);
      EXPECT_EQ(out[k].position.x, played[i][k].position.x);  // exactly: floats survive the text
      EXPECT_EQ(out[k].position.y, played[i][k].position.y);
    }
  }
}

TEST(InputRecording, AFileThatCannotBeWrittenIsRefusedBeforeTheRun) {
  // /dev/full can be opened but fails on writing, /proc takes no new files and / is a directory.
  // The first is refused only if Create writes something rather than merely opening the file.
  for (const char* path : {"/dev/full", "/proc/no-such-recording", "/"}) {
    std::string error;
    EXPECT_FALSE(RecordingTouchSource::Create(path, RecordingHeader{1, "S", 1, 1, {}}, {}, error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

TEST(InputRecording, ValuesOutOfRangeAreRefusedNotWrapped) {
  // A valid header: the frame cases append their bad lines to it, so the header can't be what is
  // refused.
  const std::string good = R"({"seed":1,"scene":"S","screen":[360,640],"settings":{}})";
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  // 2^40 has zeros in its low 32 bits, so cut to 32 bits it would pass as 0, a plausible finger id
  // or setting. 1e39 is above the largest float, about 3.4e38. The last member is a piece of text
  // the error must contain.
  const Case cases[] = {
      {"a screen of 2^40", R"({"seed":1,"scene":"S","screen":[1099511627776,640],"settings":{}})", "screen width"},
      {"a screen of 0", R"({"seed":1,"scene":"S","screen":[0,640],"settings":{}})", "out of range"},
      {"a seed of -1", R"({"seed":-1,"scene":"S","screen":[360,640],"settings":{}})", "seed"},
      {"a seed of 1.5", R"({"seed":1.5,"scene":"S","screen":[360,640],"settings":{}})", "seed"},
      {"an int setting of 2^40", R"({"seed":1,"scene":"S","screen":[360,640],"settings":{"k":{"int":1099511627776}}})", "\"k\""},
      {"an int setting of -2^40", R"({"seed":1,"scene":"S","screen":[360,640],"settings":{"k":{"int":-1099511627776}}})", "\"k\""},
      {"a float setting of 1e39", R"({"seed":1,"scene":"S","screen":[360,640],"settings":{"k":{"float":1e39}}})", "float"},
      {"a setting of no kind", R"({"seed":1,"scene":"S","screen":[360,640],"settings":{"k":{"bool":true}}})", "\"k\""},
      {"no scene", R"({"seed":1,"scene":"","screen":[360,640],"settings":{}})", "scene"},
      {"a delta of 0", good + "\n" + R"({"f":1,"d":0})", "delta"},
      {"a delta of an hour", good + "\n" + R"({"f":1,"d":3600})", "delta"},
      {"frames out of order", good + "\n" + R"({"f":5,"t":[]})" + "\n" + R"({"f":4,"t":[]})", "order"},
      {"a frame -1", good + "\n" + R"({"f":-1,"t":[]})", "frame"},
      {"a touch phase 9", good + "\n" + R"({"f":1,"t":[[0,9,1,1]]})", "phase"},
      {"a finger id of 2^40", good + "\n" + R"({"f":1,"t":[[1099511627776,0,1,1]]})", "finger"},
      {"a position of 1e39", good + "\n" + R"({"f":1,"t":[[0,0,1e39,1]]})", "x"},
      {"a screen change of 2^40", good + "\n" + R"({"f":1,"s":[360,1099511627776]})", "screen"},
      {"an end before its frames", good + "\n" + R"({"f":9,"t":[]})" + "\n" + R"({"end":3})", "end"},
      {"lines after the end", good + "\n" + R"({"end":3})" + "\n" + R"({"f":9,"t":[]})", "end"},
  };
  const fs::path file = TestFile("bad.rec");
  for (const Case& c : cases) {
    // The temporary stream closes at the end of the statement, so Load sees the whole text; trunc
    // clears out the previous case.
    std::ofstream(file, std::ios::trunc) << c.text << "\n";
    std::string error;
    EXPECT_FALSE(ReplayTouchSource::Load(file, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
  // A recording with no end line still loads: its last frame is that of its last line, and a frame
  // without a "d" gets 1/60 s.
  std::ofstream(file, std::ios::trunc) << good << "\n" << R"({"f":3,"t":[[0,0,1,2]]})" << "\n";
  std::string error;
  auto replay = ReplayTouchSource::Load(file, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_FALSE(replay->HasEnd());
  EXPECT_EQ(replay->LastFrame(), 3u);
  EXPECT_EQ(replay->DeltaOf(3), 1.0 / 60.0);
}

}  // namespace
}  // namespace engine

/*
 * Reads a small pack built in memory through its accessors, first with valid indices and then with
 * bad ones, and checks that a bad index yields a neutral value, with the index and its allowed
 * range in the error log.
 */
#include "gameplay/DialougePack.h"

#include <gtest/gtest.h>

#include "GameplayTestSupport.h"

namespace com::orvane::gameplay {
namespace {

TEST(DialougePack, AccessorsAnswerTheLineOrANeutralValueWithTheIndexLogged) {
  test::QuietLog quiet;
  engine::LogCapture log;
  engine::Sprite smile;
  DialougePack pack;
  // Dialogues 0 and 2 stay without lines, so 0 is a valid dialogue index whose line range is
  // empty.
  pack.dialouges.resize(3);
  pack.dialouges[1].dialougeScripts = {{DialougeTag::NPC, &smile, engine::Color::Clear(), "Hi"},
                                       {DialougeTag::Player, nullptr, engine::Color::Red(), "Hey"}};

  EXPECT_EQ(pack.GetNumberOfDialougeScript(1), 2);
  EXPECT_EQ(pack.GetDialougeTag(1, 0), DialougeTag::NPC);
  EXPECT_EQ(pack.GetDialougeExpression(1, 0), &smile);
  EXPECT_EQ(pack.GetDialougeSpeechColor(1, 0), engine::Color::Black());  // clear reads as black
  EXPECT_EQ(pack.GetDialougeSpeechColor(1, 1), engine::Color::Red());
  EXPECT_EQ(pack.GetDialougeSpeech(1, 1), "Hey");
  // Has to come before the bad reads, since the captured lines add up over the test.
  EXPECT_TRUE(log.Lines().empty());

  EXPECT_EQ(pack.GetDialougeTag(5, 0), DialougeTag::Random);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid DialougeIndex : 5, Must be with in [0,3)"));
  EXPECT_EQ(log.Lines().size(), 1u);  // a bad dialogue logs once, not for the line too
  EXPECT_EQ(pack.GetDialougeSpeech(1, 2), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid DialougeScriptIndex : 2, Must be with in [0,2)"));
  EXPECT_EQ(pack.GetDialougeExpression(0, 0), nullptr);
  EXPECT_EQ(pack.GetDialougeSpeechColor(-1, 0), engine::Color::Black());
  // 3 is the first index past the end of the three dialogues.
  EXPECT_EQ(pack.GetNumberOfDialougeScript(3), 0);
  EXPECT_FALSE(pack.IsValidDialouge(-1));
  EXPECT_TRUE(pack.IsValidDialougeScript(1, 1));
}

}  // namespace
}  // namespace com::orvane::gameplay

/*
 * Steps a GameManager through an in-memory engine and checks the stored balance, the coin label,
 * the game speed and the pause and resume fades. ManagerFixture supplies the scene objects and
 * wires them in before the manager's created hook runs; PauseFixture adds a listener that notes
 * the speed at each change event. Balance tests seed the settings store with text, call the
 * manager, run frames and compare the stored text, so number formatting is checked along with the
 * sums. Time passes by running frames, about 60 to a second, so every wait in a test is a frame
 * count.
 */
#include "gameplay/GameManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/SavedDataEncoding.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"

namespace com::orvane::gameplay {
namespace {

constexpr const char* kKey = "IN_GAME_CURRENCY_REFERENCE";
constexpr const char* kGiftKey = "IS_FINANCIAL_BOOST_GIVEN";

struct ManagerFixture : test::GameplayEngine {
  engine::UILabel& coinLabel = engine.CreateObject("coinText").AddComponent<engine::UILabel>();
  engine::UIImage& overlay = engine.CreateObject("overlay").AddComponent<engine::UIImage>();
  engine::UILabel& pauseLabel = engine.CreateObject("pauseText").AddComponent<engine::UILabel>();
  engine::UILabel& tapLabel = engine.CreateObject("tapText").AddComponent<engine::UILabel>();

  // Passing false leaves coinText unset, for tests that look at the stored balance alone. The
  // overlay starts hidden with alpha 1 and a distinct colour, so a later change of alpha or
  // visibility must come from the manager, and an unchanged red channel shows that a fade leaves
  // the colour alone.
  GameManager& Manager(bool withLabels = true, float appear = 0.5f, float disappear = 0.5f) {
    overlay.color = {0.1f, 0.2f, 0.3f, 1.0f};
    overlay.Object().SetActive(false);
    return Make<GameManager>("gameManager", [&](GameManager& gm) {
      if (withLabels) gm.coinText = &coinLabel;
      gm.transparentBackground = &overlay;
      gm.pauseAndCounterText = &pauseLabel;
      gm.tapAnyWhereText = &tapLabel;
      gm.pauseSceneAppearDuration = appear;
      gm.pauseSceneDisappearDuration = disappear;
    });
  }
  // Returns the raw text, so a test sees the exact formatting and can tell a missing key from a
  // stored value.
  std::string Stored(const char* key = kKey) { return store.GetString(key, "<absent>"); }
  // A missing key counts as 0. The stored text must be decodable because the result is unwrapped
  // unchecked; the test with unreadable balances compares Stored() instead.
  double Balance() { return core::SavedDataEncoding<double>::Decode(store.GetString(kKey, "0")).Value(); }
};

// The flag decides, not the balance: 37.5 with flag 0 becomes 100, while 250 with flag 1 stays
// 250. The flag reads 1 after the first frame in each case.
TEST(GameManager, StartingGiftIsGivenOnceAndReplacesTheStoredBalance) {
  struct Case {
    const char* stored;  // balance before the first frame
    int flag;            // -1: absent
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, -1, "100"},  // first run
      {"37.5", 0, "100"},    // the gift replaces, it does not add
      {"250", 1, "250"},     // a later run: no second gift
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Each case needs its own engine and store, or the flag written by one case would suppress the
    // gift in the next.
    ManagerFixture f;
    if (c.stored) f.store.SetString(kKey, c.stored);
    if (c.flag >= 0) f.store.SetInt(kGiftKey, c.flag);
    f.Make<GameManager>("gameManager", [](GameManager& gm) {
      gm.initialFinanceBoost = true;
      gm.initialBoostAmount = 100;
    });
    f.engine.RunFrame();
    EXPECT_EQ(f.Stored(), c.expected);
    EXPECT_EQ(f.store.GetInt(kGiftKey, -1), 1);
  }
}

// A duration of 0.1 s takes six frames. The parts depend on the frame length, so a different fixed
// time step would change every expected value here.
TEST(GameManager, AnimatedAdditionStepsAGrowingShareAndEndsExactlyOnTheAmount) {
  ManagerFixture f;
  GameManager& gm = f.Manager();
  f.engine.RunFrame();
  int finished = 0;
  gm.UpdateInGameCurrencyAnimated(100.0, 0.1f, engine::Callback<>::FromCallable([&] { ++finished; }));
  // Six timed additions of 0.0167 s, each a growing share of what is left; the sixth overshoots
  // (1.5195) and the exact rest (-0.0030) follows it in the same frame.
  const double expectedParts[] = {16.700, 27.822, 27.794, 18.493, 7.674, 1.5165};
  std::printf("  step | added      | balance\n");
  double before = f.Balance();
  // At step n the share is n × 0.0167 / 0.1 of what is left. Step 1 adds 0.167 of 100 = 16.700,
  // step 2 adds 0.334 of 83.300 = 27.822 and step 3 adds 0.501 of 55.478 = 27.794. At step 6 the
  // share is 1.002, slightly more than the rest, which is why a correction follows.
  for (int step = 0; step < 6; ++step) {
    f.engine.RunFrame();
    const double now = f.Balance();
    std::printf("  %4d | %10.6f | %s\n", step + 1, now - before, f.Stored().c_str());
    EXPECT_NEAR(now - before, expectedParts[step], 1e-3) << "step " << step + 1;
    before = now;
  }
  EXPECT_FALSE(gm.IsCurrencyAnimationRunning());
  EXPECT_EQ(f.Stored(), "100");
  std::printf("  final | %10.6f | %s\n", f.Balance() - before, f.Stored().c_str());
  EXPECT_EQ(finished, 1);
  // Further frames must neither add to the balance nor repeat the callback. The label shows two
  // decimals, while the stored text is the shortest form, "100".
  f.engine.RunFrames(3);
  EXPECT_EQ(f.coinLabel.text, "100.00");
  EXPECT_EQ(finished, 1);
}

// Every timed step saves the balance as text and may round it, so small errors could add up over
// many frames. The cases mix fractions, a tiny amount on a large balance, a negative amount and a
// long run.
TEST(GameManager, AnimatedAdditionsEndExactlyWhateverTheRoundingOfTheStoredText) {
  struct Case {
    const char* start;
    double amount;
    float duration;
  };
  const Case cases[] = {
      {"0", 100.0, 1.0f},        {"0.1", 1234.567, 1.0f}, {"7", 0.3, 0.5f},
      {"1000000", 0.01, 2.0f},   {"250", -99.99, 1.0f},   {"12345.6789", 987654.321, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.amount));
    ManagerFixture f;
    f.store.SetString(kKey, c.start);
    GameManager& gm = f.Manager(false);
    gm.UpdateInGameCurrencyAnimated(c.amount, c.duration);
    // Five spare frames let the last step and its correction finish: a duration of 0.5 s runs 35
    // frames, 3 s runs 185.
    f.engine.RunFrames(static_cast<int>(c.duration * 60.0f) + 5);
    ASSERT_FALSE(gm.IsCurrencyAnimationRunning());
    const double start = core::SavedDataEncoding<double>::Decode(c.start).Value();
    // The expected sum goes through the same encoder, so the comparison is on identical text and
    // not within a tolerance.
    EXPECT_EQ(f.Stored(), core::SavedDataEncoding<double>::Encode(start + c.amount));
  }
}

// Only one animation runs at a time. The second amount goes straight into the balance, and the
// first animation still adds its full 100 on top, giving 140. Callers cannot count on the second
// callback, which is not called.
TEST(GameManager, AnAdditionDuringARunningAnimationIsAddedAtOnceWithoutItsCallback) {
  ManagerFixture f;
  GameManager& gm = f.Manager();
  int first = 0;
  int second = 0;
  gm.UpdateInGameCurrencyAnimated(100.0, 0.5f, engine::Callback<>::FromCallable([&] { ++first; }));
  // Two of the roughly 30 frames have passed, so the first animation is certainly still running
  // when the second amount arrives.
  f.engine.RunFrames(2);
  const double during = f.Balance();
  gm.UpdateInGameCurrencyAnimated(40.0, 0.5f, engine::Callback<>::FromCallable([&] { ++second; }));
  EXPECT_DOUBLE_EQ(f.Balance(), during + 40.0);
  f.engine.RunFrames(40);
  EXPECT_EQ(f.Stored(), "140");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// No frame is run in this test: the amount, the callback and the idle state must all be there when
// the call returns.
TEST(GameManager, ADurationOfZeroOrLessAddsEverythingAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    ManagerFixture f;
    GameManager& gm = f.Manager(false);
    int finished = 0;
    gm.UpdateInGameCurrencyAnimated(25.0, duration, engine::Callback<>::FromCallable([&] { ++finished; }));
    EXPECT_EQ(f.Stored(), "25");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(gm.IsCurrencyAnimationRunning());
  }
}

// Each refusal leaves the balance and the callback untouched. A NaN or infinity that reached the
// store would spoil every later sum.
TEST(GameManager, NonFiniteAmountsAndDurationsAreRefusedWithALogLine) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double amount;
    float duration;
  };
  const Case cases[] = {{inf, 1.0f}, {-inf, 1.0f}, {nan, 1.0f}, {10.0, static_cast<float>(inf)}, {10.0, static_cast<float>(nan)}};
  for (const Case& c : cases) {
    ManagerFixture f;
    f.store.SetString(kKey, "5");
    GameManager& gm = f.Manager(false);
    int finished = 0;
    gm.UpdateInGameCurrencyAnimated(c.amount, c.duration, engine::Callback<>::FromCallable([&] { ++finished; }));
    // Seventy frames outlast the 1 s duration of the first three cases, so an animation started by
    // mistake would show up in the balance or the callback count.
    f.engine.RunFrames(70);
    EXPECT_EQ(f.Stored(), "5");
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(f.log.Count("UpdateInGameCurrencyAnimated refused: the amount and the duration must be finite numbers"), 1);
  }
  ManagerFixture f;
  f.store.SetString(kKey, "5");
  GameManager& gm = f.Manager(false);
  EXPECT_FALSE(gm.UpdateInGameCurrency(nan));
  EXPECT_FALSE(gm.UpdateInGameCurrency(inf));
  // Both numbers are finite, but 1.7e308 + 1.7e308 exceeds the largest double, about 1.8e308, and
  // becomes infinite. The sum therefore needs its own check, with its own log line.
  f.store.SetString(kKey, "1.7E+308");
  EXPECT_FALSE(gm.UpdateInGameCurrency(1.7e308)) << "the new balance must stay in the number range";
  EXPECT_EQ(f.Stored(), "1.7E+308");
  EXPECT_EQ(f.log.Count("In-game currency not changed: the amount to add is not a finite number"), 2);
  EXPECT_EQ(f.log.Count("In-game currency not changed: the new balance is out of the number range"), 1);
}

// A balance that cannot be decoded is not taken as 0, since saving a sum over it would destroy the
// player's stored text. Reads return an error, changes return false, and the text stays as it was.
TEST(GameManager, AnUnreadableStoredBalanceIsReportedAndNeverOverwritten) {
  ManagerFixture f;
  f.store.SetString(kKey, "12,5");
  GameManager& gm = f.Manager();
  // A marker text that shows whether the refresh writes to the label when the balance cannot be
  // read.
  f.coinLabel.text = "before";

  const core::Result<double> read = gm.GetInGameCurrency();
  ASSERT_FALSE(read);
  EXPECT_EQ(read.Error(), "in-game currency \"IN_GAME_CURRENCY_REFERENCE\" cannot be read: stored text \"12,5\" is not a number");
  EXPECT_FALSE(gm.UpdateInGameCurrency(10.0));
  EXPECT_FALSE(gm.DeductInGameCurrency(10.0));
  int finished = 0;
  gm.UpdateInGameCurrencyAnimated(10.0, 0.1f, engine::Callback<>::FromCallable([&] { ++finished; }));
  // Counted before any frame runs: the two lines come from the direct addition and the deduction.
  EXPECT_EQ(f.log.Count("In-game currency not changed: in-game currency \"IN_GAME_CURRENCY_REFERENCE\" cannot be read: "
                        "stored text \"12,5\" is not a number"),
            2);

  // The label refresh runs every frame and reports once per unreadable text.
  f.engine.RunFrames(30);
  EXPECT_EQ(f.Stored(), "12,5");
  EXPECT_EQ(finished, 0) << "an animation over an unreadable balance never finishes";
  EXPECT_FALSE(gm.IsCurrencyAnimationRunning());
  EXPECT_EQ(f.coinLabel.text, "before");
  const char* refresh = "In-game currency label not refreshed";
  EXPECT_EQ(f.log.Count(refresh), 1);
  // A different unreadable text counts as a new problem, so the count rises by one despite 30 more
  // failed refreshes.
  f.store.SetString(kKey, "abc");
  f.engine.RunFrames(30);
  EXPECT_EQ(f.log.Count(refresh), 2);
  // A successful refresh clears the remembered text. That is why the same "abc" is reported once
  // more below.
  f.store.SetString(kKey, "1500");
  f.engine.RunFrame();
  EXPECT_EQ(f.coinLabel.text, "1.50K");
  f.store.SetString(kKey, "abc");
  f.engine.RunFrame();
  EXPECT_EQ(f.log.Count(refresh), 3) << "a text that was readable in between is reported again";
}

// A locale whose numbers use a decimal comma and group separators.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character's value is the group size, so "\3" means groups of three digits; the digit
  // character '3' would mean 51.
  std::string do_grouping() const override { return "\3"; }
};

// With this global locale, a stream that follows it would write 1234.5 as "1.234,5", which could
// not be read back as a number. The stored text and the label must both ignore it. The locale
// object takes ownership of the facet.
TEST(GameManager, TheBalanceTextIsTheSameInEveryCulture) {
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  {
    ManagerFixture f;
    GameManager& gm = f.Manager();
    EXPECT_TRUE(gm.UpdateInGameCurrency(1234.5));
    EXPECT_EQ(f.Stored(), "1234.5");
    EXPECT_TRUE(gm.UpdateInGameCurrency(0.25));
    EXPECT_EQ(f.Stored(), "1234.75");
    EXPECT_DOUBLE_EQ(gm.GetInGameCurrency().Value(), 1234.75);
    f.engine.RunFrame();
    EXPECT_EQ(f.coinLabel.text, "1.23K");
  }
  // The global locale belongs to the whole process, so it must be put back for the tests that
  // follow. Use only EXPECT checks above: a failing ASSERT would return early and skip this line.
  std::locale::global(previous);
}

// There is no floor at zero: 30 - 80 is stored as -50, and the deduction still returns true.
TEST(GameManager, DeductionsMayGoNegativeAndTheLabelShowsAMinus) {
  ManagerFixture f;
  f.store.SetString(kKey, "30");
  GameManager& gm = f.Manager();
  EXPECT_TRUE(gm.DeductInGameCurrency(80.0));
  f.engine.RunFrame();
  EXPECT_EQ(f.Stored(), "-50");
  EXPECT_EQ(f.coinLabel.text, "-50.00");
}

// With the option on, additions go to the key with a trailing underscore, and the ordinary balance
// of 70 is not touched. A reset then clears the gift flag but neither balance; with the option
// off, it also sets the ordinary balance to 0.
TEST(GameManager, MultiLocationBalanceLivesUnderItsOwnKeyAndSurvivesAReset) {
  ManagerFixture f;
  f.store.SetString(kKey, "70");
  GameManager& gm = f.Make<GameManager>("gameManager", [](GameManager& m) { m.enableCurrencyForMultiLocation = true; });
  f.store.SetInt(kGiftKey, 1);
  EXPECT_TRUE(gm.UpdateInGameCurrency(5.0));
  EXPECT_EQ(f.Stored("IN_GAME_CURRENCY_REFERENCE_"), "5");
  gm.ResetInGameCurrency();
  EXPECT_EQ(f.Stored("IN_GAME_CURRENCY_REFERENCE_"), "5");
  EXPECT_EQ(f.Stored(), "70");
  EXPECT_EQ(f.store.GetInt(kGiftKey, -1), 0);
  gm.enableCurrencyForMultiLocation = false;
  gm.ResetInGameCurrency();
  EXPECT_EQ(f.Stored(), "0");
}

// The cap works upwards only, so -1 passes through unchanged. The last row leaves the speed at 1,
// which is the value that must remain after the refused NaN.
TEST(GameManager, GameSpeedIsCappedAtOneAndRefusesNaN) {
  ManagerFixture f;
  GameManager& gm = f.Manager();
  const float cases[][2] = {{2.0f, 1.0f}, {0.5f, 0.5f}, {-1.0f, -1.0f}, {1.0f, 1.0f}};
  for (const auto& c : cases) {
    gm.SetGameSpeed(c[0]);
    EXPECT_EQ(gm.GetGameSpeed(), c[1]);
  }
  gm.SetGameSpeed(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(gm.GetGameSpeed(), 1.0f);
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "SetGameSpeed refused: the speed is not a number"));
}

TEST(GameManager, TheFirstManagerWinsAndLaterCopiesRemoveThemselves) {
  ManagerFixture f;
  GameManager& first = f.Manager();
  // Do not use this reference after the next frame, because the copy's object is gone by then.
  GameManager& second = f.Make<GameManager>("copy");
  f.engine.RunFrame();
  EXPECT_EQ(GameManager::Instance.Get(), &first);
  EXPECT_TRUE(first.Object().SurvivesSceneLoads());
  EXPECT_EQ(f.engine.FindObject("copy"), nullptr);
  (void)second;
}

// The caller owns the flag. The first call logs and sets it, so the other four stay silent and a
// caller can ask every frame without flooding the log.
TEST(GameManager, WithoutAManagerCallersUseSpeedOneAndLogOnce) {
  test::GameplayEngine f;
  bool reported = false;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GameManager::GameSpeedOrNeutral(reported, "Caller"), 1.0f);
  EXPECT_EQ(f.log.Count("Caller: no GameManager in the scene; the game speed is taken as 1"), 1);
}

// ---- Pause and resume ----

const char* StateName(const GameManager& gm) {
  // IsNextRequestPause turns over only when a transition ends, so it still says "pause" while a
  // pause is fading in. Combined with the running flag it gives four distinct states.
  if (gm.IsPauseTransitionRunning()) return gm.IsNextRequestPause() ? "pausing" : "resuming";
  return gm.IsNextRequestPause() ? "running" : "paused";
}

// The constructor registers the same listener method twice on purpose: a single speed change must
// still be heard once. It also allows pausing, so tests of refused pauses use ManagerFixture
// instead.
struct PauseFixture : ManagerFixture {
  GameManager* gm = nullptr;
  std::vector<float> heard;  // speeds the listener read

  explicit PauseFixture(float appear = 0.5f, float disappear = 0.5f) {
    gm = &Manager(true, appear, disappear);
    engine.RunFrame();
    gm->RegisterEventOnChangingGameSpeec(engine::Callback<>::Bind(&listener(), &Listener::Heard));
    gm->RegisterEventOnChangingGameSpeec(engine::Callback<>::Bind(&listener(), &Listener::Heard));
    gm->EnableGamePauseFeature();
  }
  struct Listener final : engine::ComponentOf<Listener> {
    PauseFixture* owner = nullptr;
    // The event carries no value, so the listener reads the speed from the manager at the moment
    // of the call.
    void Heard() { owner->heard.push_back(GameManager::Instance->GetGameSpeed()); }
  };
  // Created on first use and then reused, so both registrations bind the same object. The engine
  // owns the component; the fixture keeps a plain pointer.
  Listener& listener() {
    if (!listener_) {
      listener_ = &engine.CreateObject("listener").AddComponent<Listener>();
      listener_->owner = this;
    }
    return *listener_;
  }
  // Rounds to the nearest frame, so a product just below a whole number does not lose one: 0.45 s
  // is 27 frames.
  void Seconds(double s) { engine.RunFrames(static_cast<int>(std::lround(s * 60.0))); }

 private:
  Listener* listener_ = nullptr;
};

// The rows form one continuous timeline, so their order and waits matter. The pause is asked at 0
// s, is still waiting at 0.2 s, is about half faded at 0.5 s and is complete at 1.0 s. Resuming
// has no such delay: 0.25 s into its 0.5 s fade the speed is already near the middle.
TEST(GameManagerPause, PauseAndResumeWalkThroughTheirStates) {
  PauseFixture f;
  GameManager& gm = *f.gm;
  struct Row {
    const char* when;
    double seconds;       // run this long first
    const char* request;  // then ask for this
    const char* state;    // and expect this state
    float speedMin, speedMax;
  };
  const Row rows[] = {
      {"start", 0.0, "", "running", 1.0f, 1.0f},
      {"pause asked", 0.0, "pause", "pausing", 1.0f, 1.0f},
      {"within the delay", 0.2, "", "pausing", 1.0f, 1.0f},
      {"mid fade-in", 0.3, "", "pausing", 0.3f, 0.7f},
      {"faded in", 0.5, "", "paused", 0.0f, 0.0f},
      {"pause while paused", 0.0, "pause", "paused", 0.0f, 0.0f},
      {"resume asked", 0.1, "resume", "resuming", 0.0f, 0.1f},
      {"mid fade-out", 0.25, "", "resuming", 0.3f, 0.7f},
      {"faded out", 0.3, "", "running", 1.0f, 1.0f},
      {"resume while running", 0.0, "resume", "running", 1.0f, 1.0f},
  };
  std::printf("  %-22s | %-8s | speed | overlay alpha | overlay shown\n", "when", "state");
  for (const Row& r : rows) {
    // Time runs first, then the request is made, and the checks follow with no frame in between.
    // They therefore see the state that the request itself leaves behind.
    f.Seconds(r.seconds);
    if (std::string(r.request) == "pause") gm.PauseGame();
    if (std::string(r.request) == "resume") gm.ResumeGame();
    std::printf("  %-22s | %-8s | %.3f | %.3f         | %s\n", r.when, StateName(gm), gm.GetGameSpeed(), f.overlay.color.a,
                f.overlay.Object().ActiveSelf() ? "yes" : "no");
    EXPECT_STREQ(StateName(gm), r.state) << r.when;
    EXPECT_GE(gm.GetGameSpeed(), r.speedMin) << r.when;
    EXPECT_LE(gm.GetGameSpeed(), r.speedMax) << r.when;
  }
  EXPECT_EQ(gm.LastRequest(), GameManager::UserRequisitionForPauseAndResume::userRequestForResume);
  EXPECT_FALSE(f.overlay.Object().ActiveSelf());
  // A hidden overlay must also stop taking touches, or it could block the game's own input.
  EXPECT_FALSE(f.overlay.raycastTarget);
  EXPECT_EQ(f.overlay.color.r, 0.1f) << "only the alpha fades";
  // The share is clamped: no speed outside 0..1 ever reached a listener, registered twice or not.
  ASSERT_FALSE(f.heard.empty());
  for (float s : f.heard) {
    EXPECT_GE(s, 0.0f);
    EXPECT_LE(s, 1.0f);
  }
  EXPECT_EQ(f.heard.back(), 1.0f);
}

TEST(GameManagerPause, WhilePausedTheOverlayTakesTouchesAndThePauseDurationGrows) {
  PauseFixture f;
  GameManager& gm = *f.gm;
  gm.PauseGame();
  // Touches are blocked as soon as the pause is requested, before the delay or the fade has run.
  EXPECT_TRUE(f.overlay.raycastTarget);
  EXPECT_TRUE(f.overlay.Object().ActiveSelf());
  f.Seconds(1.0);
  ASSERT_TRUE(gm.IsGamePaused());
  // The overlay stops at 0.8, so the scene stays faintly visible, while both labels become fully
  // opaque.
  EXPECT_FLOAT_EQ(f.overlay.color.a, 0.8f);
  EXPECT_FLOAT_EQ(f.pauseLabel.color.a, 1.0f);
  EXPECT_FLOAT_EQ(f.tapLabel.color.a, 1.0f);
  // Comparing two readings makes the test independent of when the counter starts. The tolerance
  // covers the frame length: 120 frames of 0.0167 s make 2.004 s.
  const float at = gm.GetPauseDuration();
  f.Seconds(2.0);
  EXPECT_NEAR(gm.GetPauseDuration() - at, 2.0f, 0.02f);
}

// When the delay ends, the recorded resume request makes the manager drop the pause before it
// changes the speed or notifies anyone.
TEST(GameManagerPause, AResumeWithinTheDelayCancelsThePauseWithoutAFade) {
  PauseFixture f;
  GameManager& gm = *f.gm;
  gm.PauseGame();
  f.Seconds(0.1);
  gm.ResumeGame();  // refused, a transition runs, but recorded
  f.Seconds(1.0);
  EXPECT_STREQ(StateName(gm), "running");
  EXPECT_EQ(gm.GetGameSpeed(), 1.0f);
  EXPECT_TRUE(f.heard.empty()) << "the speed was never touched";
  EXPECT_FALSE(f.overlay.Object().ActiveSelf());
}

// ForceResume works in the middle of either fade, where an ordinary ResumeGame would be refused.
// It must leave no half-faded overlay and no intermediate speed, and the listener must hear the
// final 1.
TEST(GameManagerPause, AForcedResumeMidFadeEndsAtSpeedOneWithTheOverlayHidden) {
  struct Case {
    const char* when;
    float speedBefore;
    bool duringFadeOut;
  };
  const Case cases[] = {{"mid fade-in, from speed 1", 1.0f, false},
                        {"mid fade-in, from speed 0.5", 0.5f, false},
                        {"mid fade-out, from speed 0.5", 0.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    PauseFixture f;
    GameManager& gm = *f.gm;
    gm.SetGameSpeed(c.speedBefore);
    gm.PauseGame();
    if (c.duringFadeOut) {
      f.Seconds(1.0);
      gm.ResumeGame();
    } else {
      // Together with the 0.1 s below this is 0.55 s after the request: past the delay, but before
      // the 0.5 s fade can finish.
      f.Seconds(0.45);
    }
    f.Seconds(0.1);
    ASSERT_TRUE(gm.IsPauseTransitionRunning());
    gm.ForceResume();
    f.engine.RunFrames(2);
    EXPECT_STREQ(StateName(gm), "running");
    EXPECT_EQ(gm.GetGameSpeed(), 1.0f) << "a forced resume ends at 1, not at the speed before the pause";
    EXPECT_FALSE(f.overlay.Object().ActiveSelf());
    EXPECT_EQ(f.overlay.color.a, 0.0f);
    EXPECT_EQ(f.pauseLabel.color.a, 0.0f);
    EXPECT_EQ(f.heard.back(), 1.0f);
    // Pausing works again afterwards.
    gm.PauseGame();
    f.Seconds(1.0);
    EXPECT_TRUE(gm.IsGamePaused());
  }
}

// Only the fades are skipped. The delay before a pause still applies, so frames must run first,
// whereas the resume is complete when ResumeGame returns.
TEST(GameManagerPause, AFadeOfZeroOrLessActsAtOnce) {
  for (float duration : {0.0f, -0.5f}) {
    SCOPED_TRACE(duration);
    PauseFixture f(duration, duration);
    GameManager& gm = *f.gm;
    gm.PauseGame();
    f.Seconds(0.25);
    f.engine.RunFrame();
    EXPECT_TRUE(gm.IsGamePaused());
    EXPECT_STREQ(StateName(gm), "paused");
    // Exactly one entry, although the listener was registered twice and the speed changed once.
    EXPECT_EQ(f.heard, std::vector<float>{0.0f});
    gm.ResumeGame();
    EXPECT_STREQ(StateName(gm), "running");
    EXPECT_EQ(gm.GetGameSpeed(), 1.0f);
    EXPECT_EQ(f.heard, (std::vector<float>{0.0f, 1.0f}));
  }
}

TEST(GameManagerPause, RequestsAreRefusedWhilePausingIsNotAllowedOrTheFadesCannotEnd) {
  {
    ManagerFixture f;
    GameManager& gm = f.Manager();
    gm.PauseGame();
    f.engine.RunFrames(60);
    EXPECT_STREQ(StateName(gm), "running") << "pausing was never allowed";
    gm.EnableGamePauseFeature();
    gm.DisableGamePauseFeature();
    gm.PauseGame();
    f.engine.RunFrames(60);
    EXPECT_STREQ(StateName(gm), "running");
    // A refused pause is still recorded as the last request.
    EXPECT_EQ(gm.LastRequest(), GameManager::UserRequisitionForPauseAndResume::userRequestForPause);
  }
  for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    ManagerFixture f;
    // Only the fade-out is invalid, yet the pause itself is refused. Otherwise the game could
    // enter a pause whose resume fade never reaches its end.
    GameManager& gm = f.Manager(true, 0.5f, bad);
    gm.EnableGamePauseFeature();
    gm.PauseGame();
    f.engine.RunFrames(60);
    EXPECT_STREQ(StateName(gm), "running");
    EXPECT_EQ(gm.GetGameSpeed(), 1.0f);
    EXPECT_EQ(f.log.Count("PauseGame refused: the pause fade durations must be finite numbers"), 1);
  }
}

}  // namespace
}  // namespace com::orvane::gameplay

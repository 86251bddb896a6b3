/*
 * Checks the reward for coming back after an absence: its amount, the panel that offers it and its
 * payment in coins. A table test calls RewardFor and SaturatingCost directly; the others build a
 * ReturnScene, whose wall clock can jump while the engine's frames stand still. Losing the focus
 * stores the local date and time, and regaining it turns the time away into a share of the maximum
 * delay, which decides whether a panel appears and how much it offers. Claims then go through
 * CoinReward, so frames must run before the balance is read.
 */
#include "gameplay/UserRetensionManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/MathFunction.h"
#include "core/SavedDataEncoding.h"
#include "engine/animation/Animator.h"
#include "engine/time/ScopedTimeZone.h"
#include "gameplay/CoinAttribute.h"
#include "gameplay/CoinReward.h"
#include "gameplay/GameManager.h"
#include "gameplay/OnDemandPrefab.h"
#include "gameplay/SkillTree.h"

namespace com::orvane::gameplay {
namespace {

using engine::LocalDateTime;
using std::chrono::minutes;
using M = UserRetensionManager;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST(UserRetensionManager, RewardTableGrowsWithAbsenceCostsAndProgressAndStaysBounded) {
  struct Row {
    const char* what;
    float absence;
    double cost0, cost1;
    int level3, max3;
    float u;
    int64_t reward;
  };
  const Row rows[] = {
      {"equal costs, skill 3 full: base 750 for any u", 1.0f, 1000, 1000, 10, 10, 0.25f, 750},
      {"the same with u = 0", 1.0f, 1000, 1000, 10, 10, 0.0f, 750},
      {"skill 3 exactly half-way: q = 0, 562.5 to even", 1.0f, 1000, 1000, 5, 10, 0.1f, 562},
      {"skill 3 past half-way: q = 1", 1.0f, 1000, 1000, 6, 10, 0.1f, 750},
      {"half the absence", 0.5f, 1000, 1000, 10, 10, 0.1f, 375},
      {"a quarter of the cost gap on top", 1.0f, 1000, 200, 10, 10, 0.25f, 950},
      {"u x gap rounds, c0 x 0.75 truncates", 1.0f, 1001, 0, 10, 10, 0.1f, 850},
      {"costs are truncated toward zero", 1.0f, 1000.9, 1000.2, 10, 10, 0.0f, 750},
      {"no absence", 0.0f, 1000, 1000, 10, 10, 0.1f, 0},
      {"a clock that went back pays nothing", -0.5f, 1000, 1000, 10, 10, 0.1f, 0},
      {"above the cap: the cap", 1.0f, 1e12, 1e12, 10, 10, 0.1f, 100000000},
      {"costs past 64 bits saturate: the cap", 1.0f, 1e30, 0, 10, 10, 0.25f, 100000000},
      {"infinite costs saturate: the cap", 1.0f, kInf, -kInf, 10, 10, 0.25f, 100000000},
      {"both costs at the top end", 1.0f, kInf, kInf, 10, 10, 0.25f, 100000000},
      {"a NaN cost counts as 0", 1.0f, std::nan(""), 1000, 10, 10, 0.0f, 0},
      {"maximum level 0: no progress share", 1.0f, 1000, 1000, 0, 0, 0.0f, 562},
      {"skill 3 missing (-1 of -1): no progress share", 1.0f, 1000, 1000, -1, -1, 0.0f, 562},
      {"a stored level past the maximum counts as full", 1.0f, 1000, 1000, 30, 10, 0.0f, 750},
      {"a cost of -1 (maximum reached)", 1.0f, -1, -1, 10, 10, 0.25f, 0},
      {"a draw outside [0, 0.25] is held to it", 1.0f, 1000, 200, 10, 10, 3.0f, 950},
  };
  // The printed table is for reading only; the checks are the expectations in the loop.
  std::printf("  absence | cost 0 | cost 1 | skill 3 | u    | reward\n");
  for (const Row& r : rows) {
    // Names the row in a failure message, since all rows share the same expectation line.
    SCOPED_TRACE(r.what);
    const int64_t reward = M::RewardFor(r.absence, r.cost0, r.cost1, r.level3, r.max3, r.u);
    std::printf("  %7.2f | %6g | %6g | %3d/%-3d | %.2f | %lld\n", r.absence, r.cost0, r.cost1, r.level3, r.max3, r.u,
                static_cast<long long>(reward));
    EXPECT_EQ(reward, r.reward);
  }
  EXPECT_EQ(M::SaturatingCost(1e19), kMax64);
  // This is 2^63, one more than the largest 64-bit value and the first double that no longer fits.
  // A plain cast of it would be undefined, so the limit itself must already saturate.
  EXPECT_EQ(M::SaturatingCost(9223372036854775808.0), kMax64);
  EXPECT_EQ(M::SaturatingCost(-1e19), kMin64);
  EXPECT_EQ(M::SaturatingCost(-kInf), kMin64);
  // Truncation goes toward zero, where rounding down would give -3.
  EXPECT_EQ(M::SaturatingCost(-2.9), -2);
  EXPECT_EQ(M::SaturatingCost(std::nan("")), 0);
}

// Declares just the two parameters that the manager sets on one animator. The graph is given no
// transitions, so a trigger that was set can still be read many frames later.
engine::AnimatorGraph Triggers(const char* a, const char* b) {
  engine::AnimatorGraph g;
  g.parameters = {{a}, {b}};
  return g;
}

// A return-reward manager with its panel, a skill tree whose skills 0 and 1 cost 1000 and whose
// skill 3 is at its maximum (so a full absence pays 750), a coin reward paying in coins of 250 (it
// credits each coin as it spawns, one a frame) and a game manager, on a wall clock that starts at `start` in Central
// European time.
struct ReturnScene {
  // Members are built in the order they are declared, so the zone is in force before the start
  // time is converted below, and it is lifted only after the engine is gone.
  engine::test::ScopedTimeZone zone{engine::test::kCentralEurope};
  test::QuietLog quiet;
  // Declared before the engine so that it also catches what is logged while the scene is being
  // built.
  engine::LogCapture log;
  engine::Engine engine;
  // app and store refer into the engine, which therefore has to be declared before them.
  engine::Application& app;
  engine::SettingsStore& store;
  // The pointers from here on refer to objects created in the engine; the scene does not own them.
  engine::SceneObject* holder = nullptr;
  engine::Animator* panelAnimator = nullptr;
  engine::Animator* buttonAnimator = nullptr;
  engine::UILabel* amountText = nullptr;
  engine::UIButton* claim = nullptr;
  engine::UIButton* claimTwice = nullptr;
  // Stays null when the setup leaves the skill tree out, and that null is what the manager then
  // gets.
  SkillTree* tree = nullptr;
  UserRetensionManager* manager = nullptr;

  struct Setup {
    // What pays a reward is present by default; a test switches one part off to see that no panel
    // is offered.
    bool skillTree = true;
    bool coinReward = true;
    bool storedPauseMoment = false;
  };

  explicit ReturnScene(LocalDateTime start, Setup setup) : ReturnScene(start, setup, [](engine::SettingsStore&) {}) {}
  explicit ReturnScene(LocalDateTime start) : ReturnScene(start, Setup{}) {}
  template <class Before>
  ReturnScene(LocalDateTime start, Setup setup, Before before)
      : app(engine::Application::Install(engine, {.startTime = *engine::ToInstant(start)})), store(app.Settings()) {
    // Runs before the manager exists, so values written here look to it like those left by an
    // earlier run.
    before(store);
    // The manager's references are assigned only after AddComponent, so creation and wiring share
    // one batch that closes before the first frame.
    engine.BeginBatch();
    engine.CreateObject("gameManager").AddComponent<GameManager>();
    if (setup.coinReward) {
      engine::SceneObject& coins = engine.CreateObject("coinReward");
      coins.AddComponent<OnDemandPrefab>().items = {{CoinTemplate(), 0, 1.0f}};
      coins.AddComponent<CoinReward>();
    }
    if (setup.skillTree) {
      tree = &engine.CreateObject("skills").AddComponent<SkillTree>();
      // Skills 0 and 1 cost the same, so the gap is 0 and the random draw has no effect: the
      // reward can be predicted exactly. Guard keeps Stamina at index 3, where its progress of 4
      // out of 4 gives the full 750.
      tree->skill = {Cost("Power", 1000), Cost("Speed", 1000), Cost("Guard", 50), Full("Stamina", 4)};
    }
    holder = &engine.CreateObject("panel");
    // Hidden from the start, so that an active holder shows the manager has opened the panel.
    holder->SetActive(false);
    amountText = &engine.CreateObject("amount", &holder->Node()).AddComponent<engine::UILabel>();
    claim = &engine.CreateObject("claim", &holder->Node()).AddComponent<engine::UIButton>();
    claimTwice = &engine.CreateObject("claimTwice", &holder->Node()).AddComponent<engine::UIButton>();
    panelAnimator = &engine.CreateObject("panelAnimator").AddComponent<engine::Animator>();
    panelAnimator->graph = Triggers("APPEAR", "DISAPPEAR");
    buttonAnimator = &engine.CreateObject("buttonAnimator").AddComponent<engine::Animator>();
    buttonAnimator->graph = Triggers("ACTIVE", "DEACTIVE");
    manager = &engine.CreateObject("returns").AddComponent<UserRetensionManager>();
    manager->playerSkillTree = tree;
    manager->holderReference = holder;
    manager->offlineRewardAnimator = panelAnimator;
    manager->animatorForClaimRewardWithAd = buttonAnimator;
    manager->awardAmountText = amountText;
    manager->claimRewardButton = claim;
    manager->claimRewardWithAdButton = claimTwice;
    // With a maximum of 120 minutes, a share of 0.2 is 24 minutes: the 30 minutes used below are
    // enough for a panel, 10 minutes are not.
    manager->rewardThreshold = 0.2f;
    manager->maximumDelayCounter = 120;
    engine.EndBatch();
    engine.RunFrame();
  }

  // Coins worth 250, one picked a frame; with no reward coin to fly, each is credited as it spawns.
  engine::SceneObject* CoinTemplate() {
    engine::SceneObject& o = engine.CreateObject("coin250");
    o.AddComponent<CoinAttribute>().coinToBeAwarded = 250;
    o.MarkAsTemplate();
    return &o;
  }
  // Leaves the level at its default, at which the skill's cost is the base cost given here.
  static Skill Cost(const char* name, double cost) {
    Skill s;
    s.skillName = name;
    s.maximumLevel = 10;
    s.baseCostValue = cost;
    return s;
  }
  // Starts at the maximum level, so its progress is 1 and the reward keeps its last quarter.
  static Skill Full(const char* name, int maximum) {
    Skill s;
    s.skillName = name;
    s.initialLevel = maximum;
    s.maximumLevel = maximum;
    return s;
  }

  // Counts 60 frames to the second and rounds, so that a product just below a whole number does
  // not lose a frame: 0.2 s is 12 frames.
  void RunSeconds(double s) { engine.RunFrames(static_cast<int>(std::lround(s * 60.0))); }
  // Away for a while: the focus goes, the wall clock jumps, the focus comes back.
  void Away(minutes span) {
    engine.NotifyFocus(false);
    // No frame runs between the two focus changes, so the absence exists on the wall clock alone
    // and frame-driven delays do not advance.
    app.JumpWallClock(span);
    engine.NotifyFocus(true);
  }
  // Needs both the holder and the manager to agree, so a false result does not tell which one is
  // off; tests of closing check the two separately.
  bool PanelShown() const { return holder->ActiveSelf() && manager->IsShowingAwardPanel(); }
  // -1 stands for a key that was never written, which keeps it apart from a stored 0.
  int Flag(const char* key) const { return store.GetInt(key, -1); }
  // Reads the stored balance, which is kept as an encoded string, so a match shows that the
  // payment was saved and not just held in memory.
  double Balance() const {
    return core::SavedDataEncoding<double>::Decode(store.GetString("IN_GAME_CURRENCY_REFERENCE", "0")).Value();
  }
  // Compares whole lines, because "Claim" is also the start of "Claim with Ad" and a search for
  // part of a line would count both.
  int Lines(const std::string& text) const {
    int n = 0;
    for (const engine::LogLine& l : log.Lines()) n += l.text == text;
    return n;
  }
  // The label shows the plain reward and, in brackets, the double one: 750 comes with 1500.
  static std::string AmountText(int64_t r) {
    return " " + core::MathFunction::GetCurrencyInFormat(static_cast<double>(r)) + " (" +
           core::MathFunction::GetCurrencyInFormat(static_cast<double>(2 * r)) + ")";
  }
};

LocalDateTime At(int y, int mo, int d, int h, int mi) { return {y, mo, d, h, mi, 0}; }

// Takes each row through a whole cycle: first run, focus loss, return, panel, claim, a return that
// is too short and one that is long enough. The order matters, since each step starts from the
// flags the one before has left.
TEST(UserRetensionManager, FlagLifeCycleAcrossFocusChangesAndCalendarEdges) {
  struct Row {
    const char* what;
    LocalDateTime pause;
    minutes away;      // on the UTC time line
    LocalDateTime back;  // the local reading on return
    float absence;
    int64_t reward;
  };
  // Shares are real minutes over 120: 30 give 0.25 and 187.5, which rounds to the even 188, while
  // 90 give 0.75 and 562.5, which rounds to 562. In the summer time rows the clock readings differ
  // by 120 and 30 minutes, but 60 and 90 minutes have to count. Three days would be a share of 36
  // and are held to 1.
  const Row rows[] = {
      {"over midnight", At(2024, 6, 10, 23, 45), minutes(30), At(2024, 6, 11, 0, 15), 0.25f, 188},
      {"over a month end", At(2024, 4, 30, 23, 30), minutes(60), At(2024, 5, 1, 0, 30), 0.5f, 375},
      {"over a leap day's end", At(2024, 2, 29, 23, 15), minutes(90), At(2024, 3, 1, 0, 45), 0.75f, 562},
      {"over a year end", At(2024, 12, 31, 23, 0), minutes(120), At(2025, 1, 1, 1, 0), 1.0f, 750},
      {"into summer time: the clock shows 2 h", At(2024, 3, 31, 1, 30), minutes(60), At(2024, 3, 31, 3, 30), 0.5f,
       375},
      {"out of summer time: the clock shows 30 min", At(2024, 10, 27, 1, 30), minutes(90), At(2024, 10, 27, 2, 0),
       0.75f, 562},
      {"days away reach the cap", At(2025, 1, 1, 10, 0), minutes(3 * 24 * 60), At(2025, 1, 4, 10, 0), 1.0f, 750},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ReturnScene s(r.pause);
    // A first run has recorded no pause moment: no panel.
    EXPECT_EQ(s.Flag(M::IS_USER_ALLOWED_TO_BE_REWARDED), 1);
    EXPECT_EQ(s.Flag(M::IS_USER_AWARDED_FOR_RETURN), -1);
    s.RunSeconds(0.5);
    EXPECT_FALSE(s.PanelShown());

    s.engine.NotifyFocus(false);
    EXPECT_EQ(s.log.Count("Focus : NO"), 1);
    // This key is set by the focus loss itself and is still 1 after the payment; the key that a
    // payment clears is IS_USER_ALLOWED_TO_BE_REWARDED.
    EXPECT_EQ(s.Flag(M::IS_USER_AWARDED_FOR_RETURN), 1);
    EXPECT_EQ(s.Flag(M::YEAR_REFERENCE_ON_APPLICATION_PAUSE), r.pause.year);
    EXPECT_EQ(s.Flag(M::MONTH_REFERENCE_ON_APPLICATION_PAUSE), r.pause.month);
    EXPECT_EQ(s.Flag(M::DAY_REFERENCE_ON_APPLICATION_PAUSE), r.pause.day);
    EXPECT_EQ(s.Flag(M::HOUR_REFERENCE_ON_APPLICATION_PAUSE), r.pause.hour);
    EXPECT_EQ(s.Flag(M::MINIUTE_REFERENCE_ON_APPLICATION_PAUSE), r.pause.minute);
    s.app.JumpWallClock(r.away);
    const LocalDateTime back = s.app.LocalNow();
    // The stored moment and the rows go down to minutes only, so the seconds are left out of the
    // comparison.
    EXPECT_EQ((LocalDateTime{back.year, back.month, back.day, back.hour, back.minute, 0}), r.back);
    s.engine.NotifyFocus(true);
    EXPECT_EQ(s.log.Count("Focus : YES"), 1);
    // In spite of the name the result is a share of maximumDelayCounter and not a number of
    // minutes.
    EXPECT_FLOAT_EQ(s.manager->CalculateAbscenceInMinute(), r.absence);

    // The wait is 15 frames: after 12 the panel must still be hidden, after 18 it must be up.
    s.RunSeconds(0.2);  // the panel waits a quarter of a second
    EXPECT_FALSE(s.PanelShown());
    s.RunSeconds(0.1);
    ASSERT_TRUE(s.PanelShown());
    EXPECT_EQ(s.manager->ShownReward(), r.reward);
    EXPECT_EQ(s.amountText->text, ReturnScene::AmountText(r.reward));
    EXPECT_TRUE(s.panelAnimator->GetTrigger("APPEAR"));
    EXPECT_TRUE(s.buttonAnimator->GetTrigger("ACTIVE"));

    s.claim->Click();
    // Coins come one a frame, so the payout and the closing of the panel need some frames after
    // the click.
    s.RunSeconds(0.6);
    // 188, 375 and 562 are not multiples of the 250-coin, and still the balance has to match to
    // the last unit.
    EXPECT_DOUBLE_EQ(s.Balance(), static_cast<double>(r.reward));
    EXPECT_EQ(s.Flag(M::IS_USER_ALLOWED_TO_BE_REWARDED), 0);
    EXPECT_EQ(s.Flag(M::IS_USER_AWARDED_FOR_RETURN), 1);
    EXPECT_FALSE(s.holder->ActiveSelf());
    EXPECT_FALSE(s.manager->IsShowingAwardPanel());
    EXPECT_TRUE(s.panelAnimator->GetTrigger("DISAPPEAR"));
    EXPECT_TRUE(s.buttonAnimator->GetTrigger("DEACTIVE"));

    // Paid: asking again shows nothing until the next return.
    s.manager->ShowPanelForAwardUserForRetain();
    s.RunSeconds(0.5);
    EXPECT_FALSE(s.PanelShown());
    // A short absence sets the reward allowed again, but is too short for a panel. After the change
    // out of summer time the pause reading (02:00) is one that the clock shows twice: the short
    // absence must not count the hour between them.
    s.Away(minutes(10));
    EXPECT_EQ(s.Flag(M::IS_USER_ALLOWED_TO_BE_REWARDED), 1);
    s.RunSeconds(0.5);
    // 10 minutes are a share of about 0.08, below the threshold. With the repeated hour counted
    // in, it would be 70 minutes or about 0.58, and a panel would appear.
    EXPECT_FALSE(s.PanelShown());
    // Long enough again: a second panel, which the first one's closing triggers do not close.
    s.Away(minutes(120));
    s.RunSeconds(0.5);
    EXPECT_TRUE(s.PanelShown());
    EXPECT_TRUE(s.panelAnimator->GetTrigger("APPEAR"));
    // Both closing triggers were still set after the claim, so opening a panel has to reset them.
    EXPECT_FALSE(s.panelAnimator->GetTrigger("DISAPPEAR"));
    EXPECT_FALSE(s.buttonAnimator->GetTrigger("DEACTIVE"));
  }
}

// Clicks three times on one panel, the last two while the first claim is being paid, and expects a
// single payment. Each row begins with a different button, so the guard has to be shared by both.
TEST(UserRetensionManager, OnlyTheFirstClaimOfAPanelPays) {
  struct Row {
    const char* what;
    bool twice;
    int64_t paid;
  };
  for (const Row& r : {Row{"claim", false, 750}, Row{"claim twice the reward", true, 1500}}) {
    SCOPED_TRACE(r.what);
    ReturnScene s(At(2024, 6, 10, 12, 0), {}, [](engine::SettingsStore&) {});
    s.Away(minutes(600));
    s.RunSeconds(0.3);
    ASSERT_TRUE(s.PanelShown());
    engine::UIButton* button = r.twice ? s.claimTwice : s.claim;
    button->Click();
    // One frame lets the payout begin. 750 takes at least three coins, one a frame, so the next
    // clicks fall in the middle of it.
    s.engine.RunFrame();
    button->Click();                              // while the payout runs
    (r.twice ? s.claim : s.claimTwice)->Click();  // and the other claim
    s.RunSeconds(1.0);
    EXPECT_DOUBLE_EQ(s.Balance(), static_cast<double>(r.paid));
    // The whole line is compared, so the row that claims twice the reward does not count as a
    // plain claim as well.
    EXPECT_EQ(s.Lines(r.twice ? "Claim with Ad" : "Claim"), 1);
    EXPECT_EQ(s.Lines(r.twice ? "Claim" : "Claim with Ad"), 0);
    // One refusal for the repeated click and one for the click on the other button.
    EXPECT_EQ(s.log.Count("already claimed"), 2);
    EXPECT_FALSE(s.holder->ActiveSelf());
    // Each panel binds its buttons afresh: one listener each.
    EXPECT_EQ(s.claim->ListenerCount(), 1u);
    EXPECT_EQ(s.claimTwice->ListenerCount(), 1u);
  }
}

// Each block takes away one condition for the panel, or restores it, in a scene of its own so that
// no flags carry over.
TEST(UserRetensionManager, NoPanelInGameOnFirstRunOrWithoutWhatPaysIt) {
  {
    SCOPED_TRACE("a focus return inside a level");
    ReturnScene s(At(2024, 6, 10, 12, 0));
    s.manager->SetUserStateAsInGame();
    EXPECT_TRUE(s.manager->IsUserInGame());
    s.manager->SetUserPreventToBeRewardedAsFocusLost();
    s.Away(minutes(600));
    // The return sets the flag to 1 in spite of the call before it, so what holds the panel back
    // here is the in-game state.
    EXPECT_EQ(s.Flag(M::IS_USER_ALLOWED_TO_BE_REWARDED), 1);
    s.RunSeconds(0.5);
    EXPECT_FALSE(s.PanelShown());
    // Out of the level, the same absence shows the panel.
    s.manager->SetUserAsOutGame();
    // The panel is asked for directly: the focus return has passed, but its stored pause moment
    // still counts.
    s.manager->ShowPanelForAwardUserForRetain();
    s.RunSeconds(0.3);
    EXPECT_TRUE(s.PanelShown());
  }
  {
    SCOPED_TRACE("a start long after a stored pause moment shows the panel");
    ReturnScene s(At(2024, 6, 10, 12, 0), {}, [](engine::SettingsStore& store) {
      // The stored pause is 9 June 12:00, a day before the scene's start. 1440 minutes are far
      // above the maximum of 120, so the share is 1 and the reward 750.
      store.SetInt(M::YEAR_REFERENCE_ON_APPLICATION_PAUSE, 2024);
      store.SetInt(M::MONTH_REFERENCE_ON_APPLICATION_PAUSE, 6);
      store.SetInt(M::DAY_REFERENCE_ON_APPLICATION_PAUSE, 9);
      store.SetInt(M::HOUR_REFERENCE_ON_APPLICATION_PAUSE, 12);
      store.SetInt(M::MINIUTE_REFERENCE_ON_APPLICATION_PAUSE, 0);
      // The mark that a focus loss leaves together with the date; on a first run it is missing and
      // no panel is shown.
      store.SetInt(M::IS_USER_AWARDED_FOR_RETURN, 1);
    });
    s.RunSeconds(0.3);
    EXPECT_TRUE(s.PanelShown());
    EXPECT_EQ(s.manager->ShownReward(), 750);
  }
  struct Missing {
    const char* what;
    ReturnScene::Setup setup;
    const char* message;
  };
  const Missing rows[] = {
      {"no skill tree", {.skillTree = false}, "no playerSkillTree; no return reward is shown"},
      {"no coin reward", {.coinReward = false}, "no CoinReward instance; no return reward is shown"},
  };
  for (const Missing& r : rows) {
    SCOPED_TRACE(r.what);
    ReturnScene s(At(2024, 6, 10, 12, 0), r.setup);
    s.Away(minutes(600));
    s.RunSeconds(0.5);
    EXPECT_FALSE(s.PanelShown());
    EXPECT_FALSE(s.manager->IsShowingAwardPanel());
    // The absence is long enough, so the error line is what shows that the missing part stopped
    // the panel and not the threshold.
    EXPECT_TRUE(s.log.Contains(engine::LogLevel::Error, r.message));
    EXPECT_EQ(s.Flag(M::IS_USER_ALLOWED_TO_BE_REWARDED), 1);  // nothing paid: still allowed
  }
  {
    SCOPED_TRACE("the coin reward gone while the panel is on screen");
    ReturnScene s(At(2024, 6, 10, 12, 0));
    s.Away(minutes(600));
    s.RunSeconds(0.3);
    ASSERT_TRUE(s.PanelShown());
    // Removed after the panel has opened, so the check made on opening has already passed and the
    // claim has to look for the instance again.
    s.engine.Destroy(*CoinReward::Instance.Get());
    s.engine.RunFrame();
    s.claim->Click();
    EXPECT_TRUE(s.log.Contains(engine::LogLevel::Error, "the return reward is not paid"));
    EXPECT_FALSE(s.holder->ActiveSelf());
    // The claim closes the panel but does not use up the reward: the flag stays at 1, as after a
    // panel that was never shown.
    EXPECT_EQ(s.Flag(M::IS_USER_ALLOWED_TO_BE_REWARDED), 1);
    EXPECT_DOUBLE_EQ(s.Balance(), 0.0);
  }
}

TEST(UserRetensionManager, AnImpossibleStoredDateCountsAsNoAbsence) {
  struct Row {
    const char* what;
    int y, mo, d, h, mi;
  };
  // Each row spoils one date in its own way. 30 February can only be caught by the length of the
  // month, since 2024 is a leap year with 29 days in it; the other values are out of range for
  // their field in any month.
  const Row rows[] = {
      {"month 13", 2024, 13, 1, 10, 0}, {"30 February", 2024, 2, 30, 10, 0}, {"hour 24", 2024, 6, 1, 24, 0},
      {"minute 60", 2024, 6, 1, 10, 60}, {"year 0", 0, 6, 1, 10, 0},          {"a negative day", 2024, 6, -3, 10, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ReturnScene s(At(2024, 6, 10, 12, 0), {}, [&r](engine::SettingsStore& store) {
      store.SetInt(M::YEAR_REFERENCE_ON_APPLICATION_PAUSE, r.y);
      store.SetInt(M::MONTH_REFERENCE_ON_APPLICATION_PAUSE, r.mo);
      store.SetInt(M::DAY_REFERENCE_ON_APPLICATION_PAUSE, r.d);
      store.SetInt(M::HOUR_REFERENCE_ON_APPLICATION_PAUSE, r.h);
      store.SetInt(M::MINIUTE_REFERENCE_ON_APPLICATION_PAUSE, r.mi);
      store.SetInt(M::IS_USER_AWARDED_FOR_RETURN, 1);
    });
    s.RunSeconds(0.5);
    EXPECT_FALSE(s.PanelShown());
    // Exactly 0, as after no time at all, which stays under the threshold and so keeps the panel
    // away.
    EXPECT_EQ(s.manager->CalculateAbscenceInMinute(), 0.0f);
    EXPECT_TRUE(s.log.Contains(engine::LogLevel::Warning, "is not a date; counted as no absence"));
  }
  {
    SCOPED_TRACE("the far ends of the calendar");
    ReturnScene s(At(2024, 6, 10, 12, 0), {}, [](engine::SettingsStore& store) {
      // Years 9999 and 1 are valid dates, so they must be computed without a warning and without
      // overflow.
      store.SetInt(M::YEAR_REFERENCE_ON_APPLICATION_PAUSE, 9999);
      store.SetInt(M::MONTH_REFERENCE_ON_APPLICATION_PAUSE, 12);
      store.SetInt(M::DAY_REFERENCE_ON_APPLICATION_PAUSE, 31);
      store.SetInt(M::IS_USER_AWARDED_FOR_RETURN, 1);
    });
    // The share is capped at 1 but has no lower limit, so a pause in the future gives a large
    // negative value. It lies below the threshold, and RewardFor pays 0 for it.
    EXPECT_LT(s.manager->CalculateAbscenceInMinute(), -1000.0f);  // a pause in the future
    s.RunSeconds(0.5);
    EXPECT_FALSE(s.PanelShown());
    s.store.SetInt(M::YEAR_REFERENCE_ON_APPLICATION_PAUSE, 1);
    EXPECT_FLOAT_EQ(s.manager->CalculateAbscenceInMinute(), 1.0f);
    EXPECT_FALSE(s.log.Contains("is not a date"));
  }
  {
    SCOPED_TRACE("missing keys read as the time now");
    ReturnScene s(At(2024, 6, 10, 12, 0), {}, [](engine::SettingsStore& store) {
      store.SetInt(M::DAY_REFERENCE_ON_APPLICATION_PAUSE, 9);
      store.SetInt(M::IS_USER_AWARDED_FOR_RETURN, 1);
    });
    // The fields that are not stored are filled from the clock, so the pause reads as 9 June at
    // the present time: one day, capped to 1. Once the day is deleted too, the pause equals now
    // and the share is 0.
    EXPECT_FLOAT_EQ(s.manager->CalculateAbscenceInMinute(), 1.0f);  // only the day differs
    s.store.DeleteKey(M::DAY_REFERENCE_ON_APPLICATION_PAUSE);
    EXPECT_FLOAT_EQ(s.manager->CalculateAbscenceInMinute(), 0.0f);
  }
  {
    SCOPED_TRACE("a maximum delay of 0 gives a share of 0");
    ReturnScene s(At(2024, 6, 10, 12, 0));
    s.manager->maximumDelayCounter = 0;
    // Only the focus loss is sent. With no return, the single message counted below belongs to the
    // direct call.
    s.engine.NotifyFocus(false);
    s.app.JumpWallClock(minutes(600));
    // The maximum is the divisor of the share, so 0 has to be caught before the division; 600
    // minutes away still give 0.
    EXPECT_EQ(s.manager->CalculateAbscenceInMinute(), 0.0f);
    EXPECT_EQ(s.log.Count("maximumDelayCounter must be positive"), 1);
  }
}

// Instance moves to the newer component as soon as that is added, with no frame in between, while
// the first manager still exists.
TEST(UserRetensionManager, TheLastInstanceCreatedWins) {
  ReturnScene s(At(2024, 6, 10, 12, 0));
  EXPECT_EQ(UserRetensionManager::Instance.Get(), s.manager);
  UserRetensionManager& second = s.engine.CreateObject("second").AddComponent<UserRetensionManager>();
  EXPECT_EQ(UserRetensionManager::Instance.Get(), &second);
}

}  // namespace
}  // namespace com::orvane::gameplay

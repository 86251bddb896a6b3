/*
 * Checks two ways of choosing scene objects by weight: a pool that makes copies of templates ahead
 * of time, and a picker that returns one of the templates itself. In the pool a weight sets both
 * how many copies are made in advance and the odds in a random draw. Copies wait inactive under
 * the pool, leave by a pull or a pop, and return by a push. The picker first narrows its items by
 * a list and a required level, then draws among the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/MathFunction.h"
#include "gameplay/OnDemandPrefab.h"
#include "gameplay/PreLoadedPrefab.h"

namespace com::orvane::gameplay {
namespace {

struct PoolFixture : test::GameplayEngine {
  // Kept in order of creation, so templates[i] is the template for weights[i] of the pool.
  std::vector<engine::SceneObject*> templates;

  engine::SceneObject& Template(const std::string& name) {
    // The object is marked inside the batch, so it is already a template when the batch ends.
    engine.BeginBatch();
    engine::SceneObject& o = engine.CreateObject(name);
    o.MarkAsTemplate();
    engine.EndBatch();
    templates.push_back(&o);
    return o;
  }
  PreLoadedPrefab& Pool(int base, const std::vector<float>& weights) {
    std::vector<PrefabInfo> infos;
    for (size_t i = 0; i < weights.size(); ++i) {
      engine::SceneObject& t = Template("type" + std::to_string(i));
      infos.push_back({weights[i], &t});
    }
    PreLoadedPrefab& pool = Make<PreLoadedPrefab>("pool", [&](PreLoadedPrefab& p) {
      p.numberOfPrefabForEachType = base;
      p.prefabInfoReferences = infos;
    });
    // Moved off the origin so that a copy's world position differs from its local one, and a test
    // can tell that the local one is zero.
    pool.Node().SetPosition({5, 0, 0});
    return pool;
  }
};

TEST(PreLoadedPrefab, EachTypeIsFilledWithItsTruncatedShareOfTheBaseCount) {
  struct Row {
    int base;
    std::vector<float> weights;
    // Base count times weight, with the fraction cut off: 7 * 0.5 = 3.5 gives 3, and 1 * 0.99
    // gives 0. Weights need not add up to 1, so 10 * 2.0 gives 20; a negative weight gives no
    // copies.
    std::vector<int> filled;
  };
  const Row rows[] = {
      {20, {0.5f, 0.3f, 0.25f}, {10, 6, 5}},
      {20, {0.04f, 1.0f}, {0, 20}},
      {7, {0.5f, 0.15f}, {3, 1}},
      {1, {1.0f, 0.99f}, {1, 0}},
      {1000, {0.001f, 0.0f}, {1, 0}},
      {10, {-0.5f, 2.0f}, {0, 20}},
  };
  std::printf("  base | weights              | copies made\n");
  for (const Row& r : rows) {
    PoolFixture f;
    PreLoadedPrefab& pool = f.Pool(r.base, r.weights);
    std::string weights, filled;
    for (size_t i = 0; i < r.weights.size(); ++i) {
      weights += std::to_string(r.weights[i]).substr(0, 5) + " ";
      filled += std::to_string(pool.FreeCount(static_cast<int>(i))) + " ";
      EXPECT_EQ(pool.FreeCount(static_cast<int>(i)), r.filled[i]) << "base " << r.base << " type " << i;
    }
    std::printf("  %4d | %-20s | %s\n", r.base, weights.c_str(), filled.c_str());
    // The pool's children must be exactly the copies made, so their number equals the sum of the
    // filled counts.
    EXPECT_EQ(static_cast<int>(pool.Node().ChildCount()), [&] {
      int n = 0;
      for (int c : r.filled) n += c;
      return n;
    }());
  }
}

TEST(PreLoadedPrefab, CopiesWaitInactiveUnderThePoolAndComeOutActive) {
  PoolFixture f;
  PreLoadedPrefab& pool = f.Pool(4, {0.5f});
  f.engine.RunFrame();
  ASSERT_EQ(pool.FreeCount(0), 2);
  for (engine::SceneNode* child : pool.Node().Children()) {
    EXPECT_FALSE(child->Object().ActiveSelf());
    EXPECT_EQ(child->LocalPosition(), engine::Vec3{});
    EXPECT_EQ(child->Position(), (engine::Vec3{5, 0, 0}));
  }
  engine::SceneObject* copy = pool.PullPreloadedPrefab(f.templates[0]);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->ActiveInHierarchy());
  // A copy that is handed out stays a child of the pool. The child count therefore covers free and
  // used copies alike, and only FreeCount and ActiveCount tell them apart.
  EXPECT_EQ(copy->Node().Parent(), &pool.Node());
  EXPECT_EQ(pool.FreeCount(0), 1);
  EXPECT_EQ(pool.ActiveCount(), 1);
  pool.PushPreloadedPrefab(*copy);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(pool.FreeCount(0), 2);
  // Push alone takes it back as it is.
  copy = pool.PullPreloadedPrefab(f.templates[0]);
  pool.Push(*copy);
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST(PreLoadedPrefab, AnEmptyTypeGrowsByOneCopyPerRequestAndReusesTheOldestGivenBack) {
  PoolFixture f;
  PreLoadedPrefab& pool = f.Pool(4, {0.5f});
  f.engine.RunFrame();
  std::vector<engine::SceneObject*> out;
  std::printf("  request | free before | made | free after\n");
  for (int i = 0; i < 5; ++i) {
    const int freeBefore = pool.FreeCount(0);
    // Handing out a copy does not change the child count, so a rise between the two readings means
    // a new copy. The first two requests use up the 4 * 0.5 = 2 copies made in advance; the next
    // three make one each.
    const int children = pool.Node().ChildCount();
    out.push_back(pool.PopSpeceficObject(f.templates[0]));
    ASSERT_NE(out.back(), nullptr);
    const int made = pool.Node().ChildCount() - children;
    std::printf("  %7d | %11d | %4d | %10d\n", i + 1, freeBefore, made, pool.FreeCount(0));
    EXPECT_EQ(made, freeBefore == 0 ? 1 : 0);
  }
  EXPECT_EQ(pool.Node().ChildCount(), 5);
  // Given back in the order 3, 0, 4: handed out again in that order.
  pool.PushPreloadedPrefab(*out[3]);
  pool.PushPreloadedPrefab(*out[0]);
  pool.PushPreloadedPrefab(*out[4]);
  // If the second push queued the copy again, two later requests would be given the same object.
  pool.PushPreloadedPrefab(*out[0]);  // twice: ignored
  EXPECT_EQ(pool.FreeCount(0), 3);
  EXPECT_EQ(pool.PopSpeceficObject(f.templates[0]), out[3]);
  EXPECT_EQ(pool.PopSpeceficObject(f.templates[0]), out[0]);
  EXPECT_EQ(pool.PopSpeceficObject(f.templates[0]), out[4]);
}

TEST(PreLoadedPrefab, ForeignObjectsAreIgnoredAndUnknownTemplatesGiveNothingQuietly) {
  PoolFixture f;
  PreLoadedPrefab& pool = f.Pool(4, {0.5f});
  engine::SceneObject& stranger = f.engine.CreateObject("stranger");
  engine::SceneObject& otherTemplate = f.Template("other");
  f.engine.RunFrame();
  // Setup may have logged something, so the log is cleared here and the final check covers just
  // the calls below.
  f.log.Clear();
  pool.Push(stranger);
  EXPECT_EQ(pool.FreeCount(0), 2);
  // This is a proper template, but not one in the pool's list. The pool returns null without
  // logging, so a caller has to check the result.
  EXPECT_EQ(pool.PopSpeceficObject(&otherTemplate), nullptr);
  EXPECT_EQ(pool.PullPreloadedPrefab(&otherTemplate), nullptr);
  EXPECT_TRUE(f.log.Lines().empty());
}

TEST(PreLoadedPrefab, RandomDrawsFollowTheWeightsAndAZeroShareTypeIsStillDrawn) {
  PoolFixture f;
  PreLoadedPrefab& pool = f.Pool(20, {0.6f, 0.36f, 0.04f});  // 12, 7 and no copy of the last
  f.engine.RunFrame();
  // 20 * 0.04 = 0.8 is cut to no copies at all, yet the type keeps its odds, since the draw goes
  // by weight and not by how many copies are free.
  ASSERT_EQ(pool.FreeCount(2), 0);
  std::map<const engine::SceneObject*, int> drawn;
  const int draws = 3000;
  for (int i = 0; i < draws; ++i) {
    engine::SceneObject* copy = pool.Pop();
    ASSERT_NE(copy, nullptr);
    // Which type: its name is its template's.
    for (engine::SceneObject* t : f.templates) drawn[t] += copy->Name() == t->Name() ? 1 : 0;
    // Returned before the next draw, so at most one copy is out at a time and the last type never
    // needs more than the single copy made on demand.
    pool.PushPreloadedPrefab(*copy);
  }
  // With 3000 draws the share of a 0.6 type has a standard deviation of about 0.009, so a margin
  // of 0.04 rarely fails by chance. The last type can expect about 120 draws.
  EXPECT_NEAR(drawn[f.templates[0]] / double(draws), 0.6, 0.04);
  EXPECT_NEAR(drawn[f.templates[1]] / double(draws), 0.36, 0.04);
  EXPECT_GT(drawn[f.templates[2]], 0);
  EXPECT_EQ(pool.FreeCount(2), 1) << "one copy made on demand, given back and reused";
}

TEST(PreLoadedPrefab, WithEveryWeightZeroNothingIsDrawn) {
  PoolFixture f;
  PreLoadedPrefab& pool = f.Pool(10, {0.0f, 0.0f});
  f.engine.RunFrame();
  // A total weight of zero gives null and does not fall back on the first type. The draw is
  // random, so it is repeated.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(pool.Pop(), nullptr);
}

// ---- OnDemandPrefab ----

struct PickerFixture : PoolFixture {
  OnDemandPrefab& picker = Make<OnDemandPrefab>("picker");
  // Adds an item after the picker was created and returns its template, the same pointer that
  // GetObject gives back when the item is chosen. The name uses the current item count, which
  // keeps it unique within a test.
  engine::SceneObject* Item(int requiredLevel, float weight) {
    engine::SceneObject& t = Template("item" + std::to_string(picker.items.size()));
    picker.items.push_back({&t, requiredLevel, weight});
    return &t;
  }
};

TEST(OnDemandPrefab, ADrawOfExactlyOneFallsInTheTopBand) {
  const float weights[] = {0.5f, 0.3f, 0.2f};
  const std::vector<core::PriorityBound> bands = core::MathFunction::GetPriorityBound(weights);
  struct Row {
    float r;
    int band;
  };
  // Bands: 0.5 -> [0, 0.5), 0.3 -> [0.5, 0.8), 0.2 -> [0.8, 1].
  const Row rows[] = {{0.0f, 0}, {0.25f, 0}, {0.5f, 1}, {0.79f, 1}, {0.8f, 2}, {0.99f, 2}, {1.0f, 2}};
  // A draw equal to a bound belongs to the band above it, except at the very top: 1.0 has no band
  // above and must stay in the last one.
  for (const Row& row : rows) EXPECT_EQ(OnDemandPrefab::PickBand(bands, row.r), row.band) << row.r;
  const float zero[] = {0.0f, 0.0f};
  // When the weights add up to zero there is no band to hit, and the answer is -1, which must not
  // be used as an index.
  EXPECT_EQ(OnDemandPrefab::PickBand(core::MathFunction::GetPriorityBound(zero), 1.0f), -1);
  EXPECT_EQ(OnDemandPrefab::PickBand(core::MathFunction::GetPriorityBound(zero), 0.0f), -1);
}

TEST(OnDemandPrefab, CandidatesPassTheFilterAndTheLevelTest) {
  PickerFixture f;
  engine::SceneObject* a = f.Item(0, 0.5f);
  engine::SceneObject* b = f.Item(0, 0.5f);
  engine::SceneObject* c = f.Item(3, 0.5f);
  engine::SceneObject* d = f.Item(5, 0.0f);
  struct Case {
    const char* name;
    // True accepts only items whose required level equals the one asked for; false accepts those
    // at or below it. Level 3 admits a, b and c, but an exact 3 admits c alone.
    bool exact;
    int level;
    std::vector<engine::SceneObject*> filter;  // empty: no list
    // The items a draw may return. With its weight of 0, d is never drawn beside c at level 5, but
    // it is returned when it is the only candidate.
    std::vector<engine::SceneObject*> possible;
  };
  const Case cases[] = {
      {"no list, level 0", false, 0, {}, {a, b}},
      {"no list, exact 0", true, 0, {}, {a, b}},
      {"list of a", false, 0, {a}, {a}},
      {"list of c at level 0", false, 0, {c}, {}},
      {"level 3", false, 3, {}, {a, b, c}},
      {"exact 3", true, 3, {}, {c}},
      {"exact 5: a single candidate of weight 0", true, 5, {}, {d}},
      {"level 5, list of c and d", false, 5, {c, d}, {c}},
      {"exact 4", true, 4, {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    f.picker.spawnOnExactLevel = k.exact;
    std::map<engine::SceneObject*, int> seen;
    // Enough draws that missing a possible item by chance is out of the question: even with three
    // equal candidates the odds are (2/3) to the power of 200.
    for (int i = 0; i < 200; ++i) {
      // An empty filter is passed as a null pointer, which means no filtering.
      engine::SceneObject* got = f.picker.GetObject(k.filter.empty() ? nullptr : &k.filter, k.level);
      if (k.possible.empty()) {
        EXPECT_EQ(got, nullptr);
      } else {
        ++seen[got];
      }
    }
    if (k.possible.empty()) continue;
    // A failed draw is counted under the null key, so even one among the 200 shows up here.
    EXPECT_EQ(seen.count(nullptr), 0u);
    for (engine::SceneObject* p : k.possible) EXPECT_GT(seen[p], 0);
    for (const auto& [got, n] : seen) {
      if (got) {
        EXPECT_NE(std::find(k.possible.begin(), k.possible.end(), got), k.possible.end());
      }
    }
  }
}

TEST(OnDemandPrefab, TheLastPickerCreatedHoldsTheInstance) {
  PickerFixture f;
  // The fixture has already made one picker. The newer one replaces it as the instance, the
  // reverse of the haptics controller, where the first one stays.
  OnDemandPrefab& second = f.Make<OnDemandPrefab>("second");
  EXPECT_EQ(OnDemandPrefab::Instance.Get(), &second);
}

}  // namespace
}  // namespace com::orvane::gameplay

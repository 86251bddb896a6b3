/*
 * Drives an Animator frame by frame and checks its states, its parameters and the pose it writes
 * to a child node. Tests build a graph, hand it over with SetGraph, change parameters or call
 * Play, run frames and read back state names, normalized time or the fist's transform. Within a
 * frame the animator first tests its transitions and then advances, so a trigger set before a
 * frame already moves the fist in that frame. The expected values are mostly frame counts times
 * 1/60 s, divided by the clip length.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

using test::AtExit;
using test::HoldAt;
using test::OnTrigger;
using test::Param;
using test::State;
using test::Track;

// The fixture gives its engine no clock, and the expectations rely on the default one stepping by
// this amount.
constexpr float kFrame = 1.0f / 60.0f;

// A glove with a fist below it; the animator sits on the glove and keys the fist.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest()
      : glove(engine.CreateObject("Glove")),
        fist(engine.CreateObject("Fist", &glove.Node())),
        animator(glove.AddComponent<Animator>()) {
    Log::SetConsoleEnabled(false);
  }
  ~AnimatorTest() override { Log::SetConsoleEnabled(true); }

  // Idle holds the fist at the origin; Punch moves it from z 0 to z 1 in 0.5 s.
  static AnimatorGraph PunchGraph(float blend = 0.0f, bool toSelf = false) {
    // Tests change this graph by position: states[1] is Punch and transitions[0] is the trigger
    // transition, so the order of the push_back calls matters.
    AnimatorGraph g;
    g.parameters.push_back(Param("punch", AnimatorParameterType::Trigger));
    g.states.push_back(State("Idle", HoldAt("Fist", {0, 0, 0})));
    AnimationClipData punch;
    punch.length = 0.5f;
    punch.tracks.push_back(Track("Fist", ClipProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 1}}}));
    g.states.push_back(State("Punch", punch));
    g.transitions.push_back(OnTrigger("Punch", "punch", blend, toSelf));
    // Uses the default exit time of 1, the clip's full length, and no blend, so Idle takes over at
    // once when the punch ends.
    g.transitions.push_back(AtExit("Punch", "Idle"));
    return g;
  }

  // Local to the glove, so moving the glove doesn't change it.
  float FistZ() const { return fist.Node().LocalPosition().z; }

  // Declared first because the references below point to objects this engine creates and owns.
  Engine engine;
  SceneObject& glove;
  SceneObject& fist;
  Animator& animator;
};

TEST_F(AnimatorTest, ATriggerStartsItsTransitionInTheSameFrameAndIsConsumed) {
  animator.SetGraph(PunchGraph());
  engine.RunFrames(3);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");

  animator.SetTrigger("punch");
  EXPECT_TRUE(animator.GetTrigger("punch"));
  engine.RunFrame();
  EXPECT_EQ(animator.CurrentStateName(), "Punch");
  EXPECT_FALSE(animator.GetTrigger("punch"));
  // One frame is 1/60 s of a 0.5 s clip that travels one unit, so z is 1/30. A transition that
  // only started to advance in the next frame would leave it at 0.
  EXPECT_NEAR(FistZ(), kFrame / 0.5f, 1e-5f);

  // The exit-time transition returns to Idle after the clip's length, and Idle puts the fist back.
  engine.RunFrames(31);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_NEAR(FistZ(), 0.0f, 1e-6f);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionTestsIt) {
  AnimatorGraph g = PunchGraph();
  g.states.push_back(State("Guard", HoldAt("Fist", {0, 1, 0})));
  g.defaultState = "Guard";
  // With the trigger transition limited to Idle, no transition out of Guard looks at "punch", so
  // nothing consumes it. Once Play moves to Idle, the waiting trigger fires in the next frame.
  g.transitions[0].anyState = false;
  g.transitions[0].from = "Idle";  // punches only start from Idle
  animator.SetGraph(g);
  animator.SetTrigger("punch");
  engine.RunFrames(10);
  EXPECT_EQ(animator.CurrentStateName(), "Guard");
  EXPECT_TRUE(animator.GetTrigger("punch"));

  animator.Play("Idle");
  engine.RunFrame();
  EXPECT_EQ(animator.CurrentStateName(), "Punch");
  EXPECT_FALSE(animator.GetTrigger("punch"));
}

TEST_F(AnimatorTest, ATriggerWhileTheStatePlaysRestartsItOnlyWhenItMayTransitionToItself) {
  for (const bool toSelf : {true, false}) {
    SCOPED_TRACE(toSelf ? "canTransitionToSelf" : "no self transition");
    // Setting the graph again returns the animator to Idle at time zero; without that the second
    // pass would start in the middle of the first one's punch.
    animator.SetGraph(PunchGraph(0.0f, toSelf));
    animator.SetTrigger("punch");
    engine.RunFrames(12);  // 0.2 s into the punch
    ASSERT_EQ(animator.CurrentStateName(), "Punch");
    // 12 frames are 0.2 s, which is 0.4 of the 0.5 s clip.
    ASSERT_NEAR(animator.NormalizedTime(), 0.4f, 1e-4f);

    animator.SetTrigger("punch");
    engine.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "Punch");
    if (toSelf) {
      EXPECT_NEAR(animator.NormalizedTime(), kFrame / 0.5f, 1e-4f);
      EXPECT_NEAR(FistZ(), kFrame / 0.5f, 1e-5f);
      EXPECT_FALSE(animator.GetTrigger("punch"));
    } else {
      // The punch simply runs on to its 13th frame, 0.433 of the clip. The trigger stays set
      // because a transition that may not enter its own state is passed over without consuming it.
      EXPECT_NEAR(animator.NormalizedTime(), 13 * kFrame / 0.5f, 1e-4f);
      EXPECT_TRUE(animator.GetTrigger("punch"));
    }
  }
}

TEST_F(AnimatorTest, PunchesFasterThanTheBlendInterruptItAndBlendOnFromThePoseShown) {
  // The blend lasts six frames but a new punch comes every three, so no blend in this test ever
  // finishes.
  animator.SetGraph(PunchGraph(0.1f, true));
  for (int punch = 0; punch < 6; ++punch) {
    const float before = FistZ();
    animator.SetTrigger("punch");
    engine.RunFrame();
    // The restart blends on from the pose shown (a sixth of the way per frame), never jumping back
    // to rest, where the fist would lose most of its reach at once.
    EXPECT_NEAR(FistZ(), before, 0.02f) << punch;
    engine.RunFrames(2);  // 0.05 s apart, as fast as the gloves ever punch
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.NextStateName(), "Punch");
    EXPECT_FALSE(animator.GetTrigger("punch"));
  }
  // Three frames of blend keep half of the old pose and add half of the punch's 0.1, so z goes
  // 0.05, 0.075, 0.0875 and on towards 0.1. A restart from rest would stay at 0.05, and an
  // unblended punch would keep to its own keys.
  EXPECT_GT(FistZ(), 0.05f);
  EXPECT_LT(FistZ(), 0.2f);
  // No blend has finished, yet the current state is no longer Idle: an interrupting transition
  // makes the state it interrupts the current one.
  EXPECT_EQ(animator.CurrentStateName(), "Punch");
}

TEST_F(AnimatorTest, AFloatParameterScalesTheStateSpeed) {
  AnimatorGraph g = PunchGraph();
  g.states[1].speedParameter = "multiply";
  animator.SetGraph(g);
  EXPECT_FLOAT_EQ(animator.GetFloat("multiply"), 1.0f);  // declared by the state, at 1

  struct Case {
    float multiply;
    int frames;
    float normalized;
  };
  // 15 frames are 0.25 s, half the clip at normal speed and all of it at double speed; 30 frames
  // at half speed also cover 0.25 s of clip.
  for (const Case c : {Case{1.0f, 15, 0.5f}, Case{2.0f, 15, 1.0f}, Case{0.5f, 30, 0.5f}}) {
    SCOPED_TRACE(c.multiply);
    animator.SetFloat("multiply", c.multiply);
    // Play restarts the state even when it is already playing. The first case leaves Punch at 0.5,
    // which would otherwise be added to the second.
    animator.Play("Punch");
    engine.RunFrames(c.frames);
    EXPECT_NEAR(animator.NormalizedTime(), c.normalized, 1e-4f);
  }
}

TEST_F(AnimatorTest, AClipMovesAndTurnsTheKeyedChildNodeAsKeyed) {
  AnimationClipData clip;
  clip.length = 1.0f;
  clip.tracks.push_back(Track("Fist", ClipProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {1.0f, {1, 2, 0}}}));
  // Rotation keys are written as Euler angles in degrees, although the node stores a quaternion.
  clip.tracks.push_back(Track("Fist", ClipProperty::LocalRotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}}));
  clip.tracks.push_back(Track("Fist", ClipProperty::LocalScale, {{0.0f, {1, 1, 1}}, {0.5f, {2, 2, 2}}}));
  AnimatorGraph g;
  g.states.push_back(State("Swing", clip));
  animator.SetGraph(g);
  glove.Node().SetLocalPosition({5, 0, 0});

  // Half of the one-second clip: position and rotation are halfway between their keys, while the
  // scale has just reached its last key.
  engine.RunFrames(30);
  const SceneNode& n = fist.Node();
  EXPECT_NEAR(n.LocalPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(n.LocalPosition().y, 1.0f, 1e-4f);
  EXPECT_NEAR(Quat::Angle(n.LocalRotation(), Quat::Euler(0, 45, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(n.LocalScale().x, 2.0f, 1e-4f);  // held after its last key
  // The animator's own node is not keyed and stays where code put it.
  EXPECT_EQ(glove.Node().LocalPosition(), Vec3(5, 0, 0));
}

TEST_F(AnimatorTest, EulerTracksSpinPastHalfATurnWhereRotationTracksTakeTheShortWay) {
  for (const ClipProperty p : {ClipProperty::LocalEulerAngles, ClipProperty::LocalRotation}) {
    AnimationClipData clip;
    clip.length = 1.0f;
    clip.tracks.push_back(Track("Fist", p, {{0.0f, {0, 0, 0}}, {1.0f, {0, 270, 0}}}));
    AnimatorGraph g;
    g.states.push_back(State("Spin", clip));
    animator.SetGraph(g);
    engine.RunFrames(30);
    // Euler tracks interpolate the angle itself, so halfway to 270 is 135. A rotation track
    // interpolates between orientations, where 270 is the same as -90 and the short way passes
    // -45.
    const float expectedYaw = p == ClipProperty::LocalEulerAngles ? 135.0f : -45.0f;
    EXPECT_NEAR(Quat::Angle(fist.Node().LocalRotation(), Quat::Euler(0, expectedYaw, 0)), 0.0f, 0.05f);
  }
}

TEST_F(AnimatorTest, ATransitionBlendsTheTwoPosesOverItsDuration) {
  AnimatorGraph g;
  g.parameters.push_back(Param("go", AnimatorParameterType::Trigger));
  AnimationClipData a = HoldAt("Fist", {0, 0, 0});
  AnimationClipData b = HoldAt("Fist", {2, 0, 0});
  // A single key holds its value for the whole clip. State A has no rotation track, so the blend
  // has to start from the rotation the node already has, which is none here.
  b.tracks.push_back(Track("Fist", ClipProperty::LocalRotation, {{0.0f, {0, 90, 0}}}));
  g.states.push_back(State("A", a));
  g.states.push_back(State("B", b));
  g.transitions.push_back(OnTrigger("B", "go", 0.2f));
  animator.SetGraph(g);
  engine.RunFrame();

  animator.SetTrigger("go");
  // Half of the blend gives the midpoint of both poses: x is 1 between 0 and 2, and yaw is 45
  // between 0 and 90.
  engine.RunFrames(6);  // 0.1 s of 0.2
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_EQ(animator.CurrentStateName(), "A");
  EXPECT_EQ(animator.NextStateName(), "B");
  EXPECT_NEAR(fist.Node().LocalPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(Quat::Angle(fist.Node().LocalRotation(), Quat::Euler(0, 45, 0)), 0.0f, 0.05f);

  // 13 frames in all, one more than the 12 the blend needs.
  engine.RunFrames(7);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_EQ(animator.CurrentStateName(), "B");
  EXPECT_NEAR(fist.Node().LocalPosition().x, 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, BoolIntAndFloatConditionsPickTheState) {
  AnimatorGraph g;
  g.parameters.push_back(Param("guard", AnimatorParameterType::Bool));
  g.parameters.push_back(Param("combo", AnimatorParameterType::Int));
  g.parameters.push_back(Param("tired", AnimatorParameterType::Float));
  for (const char* s : {"Idle", "Guard", "Combo", "Slump"}) g.states.push_back(State(s, HoldAt("Fist", {})));
  auto when = [](const char* to, AnimatorCondition c) {
    AnimatorTransition t;
    t.anyState = true;
    t.to = to;
    t.conditions.push_back(c);
    return t;
  };
  // The order of the list is the priority: when several conditions hold, the earliest transition
  // wins. With guard set and combo at 3, Combo is entered before Guard is considered.
  g.transitions.push_back(when("Slump", {"tired", AnimatorConditionMode::Greater, 0.5f}));
  g.transitions.push_back(when("Combo", {"combo", AnimatorConditionMode::Equals, 3.0f}));
  g.transitions.push_back(when("Guard", {"guard", AnimatorConditionMode::If, 0.0f}));
  animator.SetGraph(g);

  struct Case {
    bool guard;
    int combo;
    float tired;
    const char* state;
  };
  // The cases run on one animator and each starts in the state the last one left. In the final
  // case Greater is strict, so 0.5 doesn't exceed 0.5 and Slump remains.
  const Case cases[] = {
      {false, 0, 0.0f, "Idle"}, {true, 0, 0.0f, "Guard"}, {true, 3, 0.0f, "Combo"},
      {true, 3, 0.6f, "Slump"}, {false, 2, 0.5f, "Slump"},  // no condition holds: the state stays
  };
  for (const Case& c : cases) {
    animator.SetBool("guard", c.guard);
    animator.SetInteger("combo", c.combo);
    animator.SetFloat("tired", c.tired);
    engine.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), c.state) << c.guard << " " << c.combo << " " << c.tired;
  }
  // Reads back the values of the last case, this time by hash, to show that both kinds of key
  // reach the same parameter.
  EXPECT_FALSE(animator.GetBool(Animator::StringToHash("guard")));
  EXPECT_EQ(animator.GetInteger(Animator::StringToHash("combo")), 2);
}

TEST_F(AnimatorTest, ParametersAnswerByNameAndByTheStableHashOfTheName) {
  // The literal pins the hash, so a change of algorithm fails here even if names and ids still
  // agree with each other. The result is a signed int, hence the negative number.
  EXPECT_EQ(Animator::StringToHash("punch"), -1933610845);  // FNV-1a of "punch"
  animator.SetGraph(PunchGraph());
  const int id = Animator::StringToHash("punch");
  animator.SetTrigger(id);
  EXPECT_TRUE(animator.GetTrigger("punch"));
  animator.ResetTrigger("punch");
  EXPECT_FALSE(animator.GetTrigger(id));
}

TEST_F(AnimatorTest, AnUnknownOrMistypedParameterWarnsOnceAndIsIgnored) {
  animator.SetGraph(PunchGraph());
  LogCapture log;
  animator.SetTrigger("kick");
  animator.SetTrigger("kick");
  // Reading an unknown parameter gives zero, and it shares the one warning with the two SetTrigger
  // calls above.
  EXPECT_FLOAT_EQ(animator.GetFloat("kick"), 0.0f);
  animator.SetFloat("punch", 2.0f);
  animator.SetFloat("punch", 3.0f);
  EXPECT_EQ(log.Count("parameter 'kick' does not exist"), 1);
  EXPECT_EQ(log.Count("parameter 'punch' is a trigger, not a float"), 1);
  // The ignored SetFloat calls must not have set the "punch" trigger either, or this frame would
  // enter Punch.
  engine.RunFrame();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ADisabledAnimatorKeepsItsPoseAndTime) {
  animator.SetGraph(PunchGraph());
  animator.SetTrigger("punch");
  engine.RunFrames(6);
  const float z = FistZ();
  const float t = animator.NormalizedTime();

  animator.SetEnabled(false);
  fist.Node().SetLocalPosition({0, 0, 9});  // nothing overwrites this while disabled
  engine.RunFrames(20);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), t);
  EXPECT_FLOAT_EQ(FistZ(), 9.0f);

  animator.SetEnabled(true);
  // Six frames had brought z to 0.2. The clip goes on from there to 7/30, and neither the 20
  // skipped frames nor the 9 written by hand leaves a trace.
  engine.RunFrame();
  EXPECT_NEAR(FistZ(), z + kFrame / 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AnimatorsAdvanceAfterEveryFrameHooksSoTheirTriggersActInTheSameFrame) {
  struct Puncher : ComponentOf<Puncher> {
    Animator* target = nullptr;
    bool fire = false;
    void OnUpdate() override {
      // Sets the trigger from inside the frame, during the update hooks. If the animator had
      // advanced before this hook, the punch would show one frame late and the fist would still be
      // at 0.
      if (fire) target->SetTrigger("punch");
      fire = false;
    }
  };
  animator.SetGraph(PunchGraph());
  Puncher& p = engine.CreateObject("Player").AddComponent<Puncher>();
  p.target = &animator;
  engine.RunFrame();
  p.fire = true;
  engine.RunFrame();
  EXPECT_EQ(animator.CurrentStateName(), "Punch");
  EXPECT_NEAR(FistZ(), kFrame / 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AClonedAnimatorAnimatesItsOwnNodes) {
  animator.SetGraph(PunchGraph());
  // The original runs a frame before it is cloned, so the copy is made from an animator already at
  // work on its own fist and must find the fist in its own subtree instead.
  engine.RunFrame();
  SceneObject& copy = engine.Clone(glove);
  Animator* copied = copy.GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  copied->SetTrigger("punch");
  engine.RunFrames(15);
  // 15 frames are 0.25 s, half of the punch.
  EXPECT_NEAR(copy.Node().Find("Fist")->LocalPosition().z, 0.5f, 1e-4f);
  EXPECT_NEAR(FistZ(), 0.0f, 1e-6f);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace engine

/*
 * Drives emoji and speech bubbles frame by frame and checks which bubble a character gets, what it
 * shows, how long it lasts and when its completion callback runs. A shared scene builds the bubble
 * template and the controller; the tests ask the controller for bubbles, advance the engine, then
 * read the active list and the components on the returned object. A bubble has two endings: it
 * leaves the active list when its time runs out or it is disposed of, and its object then lives
 * about one more second to animate out. The callback belongs to the first ending, so it is counted
 * apart from the object's destruction.
 */
#include "gameplay/CharacterExpressionController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GameplayTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/math/Quat.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LookAt.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "gameplay/ChacterExpressionAttribute.h"

namespace com::orvane::gameplay {
namespace {

// The offset is added to the character's position, so a character at y 0.5 has its bubble at y
// 2.5.
constexpr engine::Vec3 kAbove{0.0f, 2.0f, 0.0f};

// A bubble template (backdrop, emoji, text, animator, particles), a camera node, two characters.
struct BubbleScene : test::GameplayEngine {
  // The tests compare these by address only, so they need no image.
  engine::Sprite happy, sad;
  engine::SceneObject& camera = engine.CreateObject("Camera");
  engine::SceneObject& parent = engine.CreateObject("Bubbles");
  engine::SceneObject& alice = engine.CreateObject("Alice");
  engine::SceneObject& bob = engine.CreateObject("Bob");
  engine::SceneObject& bubble = engine.CreateObject("Bubble");
  // This template deliberately gets no ChacterExpressionAttribute; the refusal test passes it in
  // place of the normal one.
  engine::SceneObject& bare = engine.CreateObject("Bare");
  CharacterExpressionController* controller = nullptr;
  int completions = 0;

  BubbleScene() {
    camera.Node().SetPosition({0.0f, 1.0f, -10.0f});
    bob.Node().SetPosition({3.0f, 0.0f, 0.0f});
    auto& animator = bubble.AddComponent<engine::Animator>();
    animator.graph.parameters = {{"APPEAR", engine::AnimatorParameterType::Trigger},
                                 {"SWITCH", engine::AnimatorParameterType::Trigger},
                                 {"DISAPPEAR", engine::AnimatorParameterType::Trigger}};
    auto& attribute = bubble.AddComponent<ChacterExpressionAttribute>();
    attribute.animatorReference = &animator;
    attribute.expressionparticle = &bubble.AddComponent<engine::ParticleEffect>();
    // The images and the label are children of the bubble, so each shown bubble has its own set:
    // hiding the emoji in one must leave it visible in another.
    attribute.expressionBackgroundImageReference =
        &engine.CreateObject("Back", &bubble.Node()).AddComponent<engine::UIImage>();
    attribute.expressionImageReference = &engine.CreateObject("Emoji", &bubble.Node()).AddComponent<engine::UIImage>();
    attribute.characterDialouge = &engine.CreateObject("Speech", &bubble.Node()).AddComponent<engine::UILabel>();
    bubble.MarkAsTemplate();
    bare.MarkAsTemplate();
    controller = &Make<CharacterExpressionController>("Expressions", [&](CharacterExpressionController& c) {
      c.cameraTransformReference = &camera.Node();
      c.customerExpressionParent = &parent.Node();
      c.customerExpressionPrefab = &bubble;
    });
  }
  // The callback captures the scene and adds to one shared counter, so the scene must outlive it,
  // and completions from several bubbles add up.
  engine::Callback<> Counting() {
    return engine::Callback<>::FromCallable([this] { ++completions; });
  }
  static ChacterExpressionAttribute& Of(engine::SceneObject* o) { return *o->GetComponent<ChacterExpressionAttribute>(); }
  static engine::Animator& AnimatorOf(engine::SceneObject* o) { return *o->GetComponent<engine::Animator>(); }
  // Bubbles that are animating out are not counted: the number can be 0 while their objects still
  // exist.
  int Live() const { return static_cast<int>(controller->ActiveExpressions().size()); }
  // Frames until the bubble list is empty (at most `limit`).
  int FramesUntilEmpty(int limit) {
    int frames = 0;
    // The limit keeps a bubble that never ends from hanging the test; the returned limit then
    // breaks the caller's upper bound.
    while (Live() > 0 && frames < limit) {
      engine.RunFrame();
      ++frames;
    }
    return frames;
  }
};

// A second request for the same character must reuse its object: the sprite changes, SWITCH is
// triggered and the remaining time goes back to the full 2 s.
TEST(CharacterExpressionController, OneBubblePerCharacterSwitchesAndRestartsItsCountdown) {
  BubbleScene s;
  engine::SceneObject* first = s.controller->ShowEmoji(2.0f, kAbove, &s.alice.Node(), &s.happy, s.Counting());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Node().Parent(), &s.parent.Node());
  EXPECT_TRUE(BubbleScene::AnimatorOf(first).GetTrigger("APPEAR"));
  EXPECT_EQ(BubbleScene::Of(first).expressionImageReference->sprite.Get(), &s.happy);
  s.engine.RunFrames(60);
  // Sixty frames use up about one of the two seconds, so roughly 1.0 is left and 1.1 allows for
  // the stepping.
  const float left = s.controller->ActiveExpressions()[0].duration;
  EXPECT_LT(left, 1.1f);

  // This refresh passes no callback, yet one completion is expected at the end, from the callback
  // given with the first call.
  engine::SceneObject* again = s.controller->ShowEmoji(2.0f, kAbove, &s.alice.Node(), &s.sad);
  EXPECT_EQ(again, first);
  EXPECT_EQ(s.Live(), 1);
  EXPECT_EQ(BubbleScene::Of(first).expressionImageReference->sprite.Get(), &s.sad);
  EXPECT_TRUE(BubbleScene::AnimatorOf(first).GetTrigger("SWITCH"));
  EXPECT_FLOAT_EQ(s.controller->ActiveExpressions()[0].duration, 2.0f);

  // Bob's bubble becomes the second entry, hence index 1. It lasts only 1 s, so Alice's refreshed
  // 2 s decides how many frames pass before the list is empty.
  s.controller->ShowDialouge(1.0f, kAbove, &s.bob.Node(), "Hi");
  EXPECT_EQ(s.Live(), 2);
  EXPECT_EQ(s.controller->IsExpressionAlreadyCreatedForCustomer(&s.bob.Node()), 1);

  // 2 s in cycles of 0.0167 s, one a frame: about 120 frames, and the callback runs once.
  const int frames = s.FramesUntilEmpty(400);
  EXPECT_GE(frames, 119);
  EXPECT_LE(frames, 122);
  EXPECT_EQ(s.completions, 1);
  EXPECT_TRUE(BubbleScene::AnimatorOf(first).GetTrigger("DISAPPEAR"));
  EXPECT_TRUE(BubbleScene::Of(first).IsDisposing());
  // A Ref turns false once its object is destroyed, which a raw pointer could not show. The checks
  // after 58 and 62 frames bracket an exit of about 60.
  engine::Ref<engine::SceneObject> kept = first;
  s.engine.RunFrames(58);
  EXPECT_TRUE(kept);  // still animating out
  s.engine.RunFrames(4);
  EXPECT_FALSE(kept);
  EXPECT_EQ(s.completions, 1);
}

TEST(CharacterExpressionController, ATextOnlyBubbleHidesTheEmojiAndClearTextIsBlack) {
  BubbleScene s;
  engine::SceneObject* text = s.controller->ShowDialouge(3.0f, kAbove, &s.alice.Node(), "Hello");
  ChacterExpressionAttribute& a = BubbleScene::Of(text);
  EXPECT_FALSE(a.expressionImageReference->Object().ActiveSelf());
  EXPECT_FALSE(a.expressionBackgroundImageReference->Object().ActiveSelf());
  EXPECT_EQ(a.characterDialouge->text, "Hello");
  EXPECT_EQ(a.characterDialouge->color, engine::Color::Black());

  engine::SceneObject* both =
      s.controller->ShowExpression(3.0f, kAbove, &s.bob.Node(), &s.happy, "Ouch", engine::Color::Red());
  ChacterExpressionAttribute& b = BubbleScene::Of(both);
  EXPECT_TRUE(b.expressionImageReference->Object().ActiveSelf());
  EXPECT_EQ(b.characterDialouge->color, engine::Color::Red());
  // SWITCH is for a bubble that is reused; a new one must not trigger it, even when it shows both
  // emoji and text.
  EXPECT_FALSE(BubbleScene::AnimatorOf(both).GetTrigger("SWITCH"));
  // A refresh with no text keeps the line; an emoji alone switches.
  s.controller->ShowEmoji(3.0f, kAbove, &s.bob.Node(), &s.sad);
  EXPECT_EQ(b.characterDialouge->text, "Ouch");
  EXPECT_EQ(b.expressionImageReference->sprite.Get(), &s.sad);
}

TEST(CharacterExpressionController, DisposalIsOneCallbackAndAnUnknownCharacterChangesNothing) {
  BubbleScene s;
  s.controller->ShowEmoji(10.0f, kAbove, &s.alice.Node(), &s.happy, s.Counting());
  s.controller->ShowEmoji(10.0f, kAbove, &s.bob.Node(), &s.happy, s.Counting());
  s.engine.RunFrame();
  // The camera has no bubble, so its node serves as the unknown character.
  s.controller->DisposeExression(&s.camera.Node());
  s.engine.RunFrame();
  EXPECT_EQ(s.Live(), 2);
  s.controller->DisposeExression(&s.alice.Node());
  s.engine.RunFrame();
  EXPECT_EQ(s.Live(), 1);
  EXPECT_EQ(s.controller->IsExpressionAlreadyCreatedForCustomer(&s.alice.Node()), -1);
  EXPECT_EQ(s.completions, 1);
  // Only Bob's bubble is left, so the shared count goes from 1 to 2; a third completion would mean
  // Alice's callback ran again.
  s.controller->DisposeAllExpression();
  s.engine.RunFrames(3);
  EXPECT_EQ(s.Live(), 0);
  EXPECT_EQ(s.completions, 2);
}

TEST(CharacterExpressionController, TheBubbleFollowsItsCharacterAndTurnsToTheCamera) {
  BubbleScene s;
  engine::SceneObject* b = s.controller->ShowEmoji(5.0f, kAbove, &s.bob.Node(), &s.happy);
  s.bob.Node().SetPosition({-2.0f, 0.5f, 1.0f});
  s.engine.RunFrame();
  const engine::Vec3 p = b->Node().Position();
  EXPECT_FLOAT_EQ(p.x, -2.0f);
  EXPECT_FLOAT_EQ(p.y, 2.5f);
  EXPECT_FLOAT_EQ(p.z, 1.0f);
  // The position must be exact after one frame, but the rotation gets a second and a tolerance, so
  // a gradual turn also passes.
  s.engine.RunFrames(60);
  const engine::Quat facing = engine::LookAt(b->Node().Position(), s.camera.Node().Position(), engine::Quat::Identity());
  EXPECT_LT(engine::Quat::Angle(b->Node().Rotation(), facing), 0.5f);
  // While it animates out it still follows.
  s.controller->DisposeAllExpression();
  // The exit lasts about 60 frames, so the raw pointer is still valid for the few frames run here.
  s.engine.RunFrames(2);
  s.bob.Node().SetPosition({1.0f, 0.0f, 0.0f});
  s.engine.RunFrames(2);
  EXPECT_FLOAT_EQ(b->Node().Position().x, 1.0f);
}

TEST(CharacterExpressionController, ADestroyedCharacterDisposesOfItsBubble) {
  BubbleScene s;
  engine::Ref<engine::SceneObject> b = s.controller->ShowEmoji(10.0f, kAbove, &s.alice.Node(), &s.happy, s.Counting());
  s.engine.RunFrame();
  s.engine.Destroy(s.alice);
  s.engine.RunFrames(2);
  EXPECT_EQ(s.Live(), 0);
  EXPECT_EQ(s.completions, 1);
  s.engine.RunFrames(62);
  EXPECT_FALSE(b);
}

TEST(CharacterExpressionController, ATemplateWithoutTheBubbleComponentIsRefused) {
  BubbleScene s;
  // The object count is taken before the calls, so a refused request that left a half-made copy
  // behind would show up as a difference.
  const std::size_t objects = s.engine.Objects().size();
  EXPECT_EQ(s.controller->ShowEmoji(1.0f, kAbove, &s.alice.Node(), &s.happy, {}, &s.bare), nullptr);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Error, "has no ChacterExpressionAttribute"));
  EXPECT_EQ(s.controller->ShowDialouge(1.0f, kAbove, nullptr, "x"), nullptr);
  EXPECT_EQ(s.engine.Objects().size(), objects);
  EXPECT_EQ(s.Live(), 0);
}

}  // namespace
}  // namespace com::orvane::gameplay

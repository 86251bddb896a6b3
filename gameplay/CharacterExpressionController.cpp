/*
 * Keeps a list of live bubbles and moves, expires and retires them from one repeating routine. The
 * Show methods all funnel into ConfigureCharacterEmojiAndDialouge, which either refreshes the
 * character's entry or clones a bubble and adds one. RunCycle then walks the list every step,
 * placing the bubbles that stay and passing those that leave to their callback and to PostProcess.
 * Dispose requests only set a flag, so RunCycle is the one place where entries are removed.
 */
#include "gameplay/CharacterExpressionController.h"

#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/LookAt.h"
#include "gameplay/ChacterExpressionAttribute.h"
#include "gameplay/Expression.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterRecord<Expression> kExpressionType{
    "Expression", [](auto& t) {
      t.Field("expressionSprite", &Expression::expressionSprite, "An expression's picture; not read by the game");
    }};

const engine::RegisterComponent<CharacterExpressionController> kCharacterExpressionControllerType{
    "CharacterExpressionController", [](auto& t) {
      t.Field("cameraTransformReference", &CharacterExpressionController::cameraTransformReference,
          "The camera the bubbles turn towards; empty: the main camera");
      t.Field("customerExpressionParent", &CharacterExpressionController::customerExpressionParent,
          "Where bubbles are placed in the tree");
      t.Field("customerExpressionPrefab", &CharacterExpressionController::customerExpressionPrefab,
          "The bubble template (needs a ChacterExpressionAttribute), unless a request names its own");
      t.Method("DisposeAllExpression", &CharacterExpressionController::DisposeAllExpression);
    }};

// A node waiting for destruction can still be reached through its reference, so an empty reference
// alone is not a sufficient test.
bool Gone(const engine::NodeRef& node) {
  const engine::SceneNode* n = node.Get();
  return !n || n->Object().IsDestroyPending();
}

}  // namespace

void CharacterExpressionController::OnCreate() { engine::single_instance::LastWins(Instance, *this); }

engine::SceneObject* CharacterExpressionController::ShowExpression(float duration, engine::Vec3 displacement,
                                                                   engine::SceneNode* customer, engine::Sprite* image,
                                                                   const std::string& text, engine::Color color,
                                                                   engine::Callback<> onComplete,
                                                                   engine::SceneObject* prefab) {
  return ConfigureCharacterEmojiAndDialouge(duration, displacement, customer, image, text, color,
                                            std::move(onComplete), prefab);
}

// The empty text matters on a refresh: it leaves the bubble's current line as it is and changes
// only the picture.
engine::SceneObject* CharacterExpressionController::ShowEmoji(float duration, engine::Vec3 displacement,
                                                              engine::SceneNode* customer, engine::Sprite* image,
                                                              engine::Callback<> onComplete,
                                                              engine::SceneObject* prefab) {
  return ConfigureCharacterEmojiAndDialouge(duration, displacement, customer, image, "", engine::Color::Clear(),
                                            std::move(onComplete), prefab);
}

// The null sprite hides the emoji on a new bubble, but on a refresh it leaves the picture
// unchanged.
engine::SceneObject* CharacterExpressionController::ShowDialouge(float duration, engine::Vec3 displacement,
                                                                 engine::SceneNode* customer, const std::string& text,
                                                                 engine::Color color, engine::Callback<> onComplete,
                                                                 engine::SceneObject* prefab) {
  return ConfigureCharacterEmojiAndDialouge(duration, displacement, customer, nullptr, text, color,
                                            std::move(onComplete), prefab);
}

// Returns the bubble's object for both a new and a refreshed bubble. A refresh uses only the
// picture, text, colour and duration; the entry keeps the displacement, callback and bubble object
// of its first request.
engine::SceneObject* CharacterExpressionController::ConfigureCharacterEmojiAndDialouge(
    float duration, engine::Vec3 displacement, engine::SceneNode* customer, engine::Sprite* emoji,
    const std::string& text, engine::Color color, engine::Callback<> onComplete, engine::SceneObject* prefab) {
  if (!customer || customer->Object().IsDestroyPending()) {
    engine::Log::Error("An expression needs a character that exists; none was shown");
    return nullptr;
  }
  if (const int found = IsExpressionAlreadyCreatedForCustomer(customer); found >= 0) {
    ActiveExpression& e = m_ListOfActiveExpression[found];
    if (ChacterExpressionAttribute* attribute = e.expressionAttribute.Get()) {
      if (emoji) attribute->ChangeEmojiSprite(emoji, true);
      if (!text.empty()) attribute->ChangeDialouge(text, true, color);
    }
    // The countdown is replaced, not extended: with 0.5 seconds left, a new request for 3 gives 3,
    // not 3.5.
    e.duration = duration;
    engine::SceneNode* bubble = e.expressionUI.Get();
    return bubble ? &bubble->Object() : nullptr;
  }

  const engine::SceneObject* source = prefab ? prefab : customerExpressionPrefab.Get();
  // Checked on the template before cloning, so a refused request leaves no stray object behind,
  // and the clone's attribute can be used below without a test.
  if (!source || !source->GetComponent<ChacterExpressionAttribute>()) {
    engine::Log::Error(std::string("The expression template ") + (source ? "\"" + source->Name() + "\" " : "") +
                       "has no ChacterExpressionAttribute; no bubble was shown");
    return nullptr;
  }
  // The clone starts at the controller's own position; Place moves it over the character during a
  // cycle.
  engine::SceneObject& clone = GetEngine().Clone(*source, Node().Position(), engine::Quat::Identity());
  if (engine::SceneNode* parent = customerExpressionParent.Get()) clone.Node().SetParent(parent, true);
  ChacterExpressionAttribute* attribute = clone.GetComponent<ChacterExpressionAttribute>();
  attribute->PreProcess(emoji, text, color);

  ActiveExpression e;
  e.duration = duration;
  e.displacement = displacement;
  e.customerTransformReference = customer;
  e.expressionUI = &clone.Node();
  e.expressionAttribute = attribute;
  e.OnCustomerExpressionComplete = std::move(onComplete);
  m_ListOfActiveExpression.push_back(std::move(e));

  // The routine ends with the object's activity; a later bubble starts it again.
  if (!m_IsCustomerExpressionControllerRunning || !GetEngine().Routines().IsRunning(m_LifeCycle)) {
    // The flag is never cleared, so after the first bubble IsRunning alone decides. Two LifeCycle
    // loops at once would take 0.0167 off every countdown twice per step, halving the time bubbles
    // stay up.
    m_IsCustomerExpressionControllerRunning = true;
    m_LifeCycle = StartRoutine(LifeCycle());
  }
  return &clone;
}

// Returns the entry's index, or -1 when there is none. Null is refused first because an entry
// whose character was destroyed may also resolve to null and would match it. The index holds only
// until RunCycle next compacts the list.
int CharacterExpressionController::IsExpressionAlreadyCreatedForCustomer(const engine::SceneNode* customer) const {
  if (!customer) return -1;
  for (int i = 0; i < static_cast<int>(m_ListOfActiveExpression.size()); ++i) {
    if (m_ListOfActiveExpression[i].customerTransformReference.Get() == customer) return i;
  }
  return -1;
}

// Does nothing for a character without a bubble. A flagged bubble leaves in the next cycle by the
// normal route, so its completion callback still runs.
void CharacterExpressionController::DisposeExression(const engine::SceneNode* customer) {
  if (const int found = IsExpressionAlreadyCreatedForCustomer(customer); found >= 0) {
    m_ListOfActiveExpression[found].flagedForDispose = true;
  }
}

void CharacterExpressionController::DisposeAllExpression() {
  for (ActiveExpression& e : m_ListOfActiveExpression) e.flagedForDispose = true;
}

// Resolved anew each cycle, so a change of main camera is picked up. Null is a valid answer: the
// bubbles then follow their characters without turning.
const engine::SceneNode* CharacterExpressionController::CameraNode() const {
  if (const engine::SceneNode* node = cameraTransformReference.Get()) return node;
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  return camera ? &camera->Node() : nullptr;
}

// Dereferences both nodes unchecked, so the caller must have ruled out Gone for each. The position
// is set first because the facing is worked out from where the bubble now stands.
void CharacterExpressionController::Place(ActiveExpression& e, const engine::SceneNode* camera) const {
  engine::SceneNode& bubble = *e.expressionUI;
  bubble.SetPosition(e.customerTransformReference->Position() + e.displacement);
  if (!camera) return;
  const engine::Quat current = bubble.Rotation();
  const engine::Quat facing = engine::LookAt(bubble.Position(), camera->Position(), current);
  // Turns a quarter of the remaining angle per cycle, which eases the motion: from 90 degrees off,
  // the next cycles leave 67.5, then about 50.6, then about 38.
  bubble.SetRotation(engine::Quat::Slerp(current, facing, kTurnBlend));
}

// Splits the list in one pass: leaving entries move to m_Leaving and the others slide down over
// the gaps, which keeps creation order. With four entries and the second leaving, the third and
// fourth move to indexes 1 and 2 and the list shrinks to three.
void CharacterExpressionController::RunCycle() {
  const engine::SceneNode* camera = CameraNode();
  m_Leaving.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_ListOfActiveExpression.size(); ++i) {
    ActiveExpression& e = m_ListOfActiveExpression[i];
    // Tested before the subtraction, so a bubble is still placed in the cycle that uses up its
    // time. A duration of 0.05 is placed three times, reaching about -0.0001, and leaves on the
    // fourth cycle; a duration of 0 leaves on its first.
    bool leaves = e.duration <= 0.0f;
    if (!leaves) {
      e.duration -= kCycle;
      // A destroyed character or bubble has nothing left to follow or show.
      leaves = e.flagedForDispose || Gone(e.customerTransformReference) || Gone(e.expressionUI);
      if (!leaves) Place(e, camera);
    }
    if (leaves) {
      m_Leaving.push_back(std::move(e));
    } else {
      // The index test avoids moving an entry onto itself while nothing has left yet.
      if (kept != i) m_ListOfActiveExpression[kept] = std::move(e);
      ++kept;
    }
  }
  m_ListOfActiveExpression.resize(kept);
  // Out of the live list before the callbacks run: a callback may show a new bubble for the same
  // character.
  for (ActiveExpression& e : m_Leaving) {
    // Runs for every departure, including when the character or bubble was destroyed. New bubbles
    // shown from here go into the live list, not the one being walked, so the loop stays valid.
    if (e.OnCustomerExpressionComplete) e.OnCustomerExpressionComplete();
    // Looked up after the callback, which may itself have destroyed the bubble. The character and
    // displacement are passed on so the closing animation keeps following at the same offset.
    if (ChacterExpressionAttribute* attribute = e.expressionAttribute.Get()) {
      attribute->PostProcess(e.customerTransformReference, e.displacement);
    }
  }
  m_Leaving.clear();
}

// Has no exit of its own and keeps cycling while the list is empty, so a bubble added later needs
// no new routine as long as this one is running.
engine::FrameRoutine CharacterExpressionController::LifeCycle() {
  for (;;) {
    RunCycle();
    co_await engine::WaitSeconds{kCycle};
  }
}

}  // namespace com::orvane::gameplay

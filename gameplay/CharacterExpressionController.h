#pragma once
// Speech and emoji bubbles over characters, one per character. A bubble is cloned from a template
// carrying a ChacterExpressionAttribute, floats at its displacement above the character turning
// toward the camera, is refreshed (with "SWITCH") and its countdown restarted when the same
// character gets a new expression, and is disposed when its time runs out, when asked, or when its
// character is destroyed. One life-cycle routine, started by the first bubble, keeps them all.

#include <string>
#include <vector>

#include "engine/callback/Callback.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/render/Sprite.h"
#include "engine/routine/FrameRoutine.h"
#include "gameplay/ActiveExpression.h"

namespace com::orvane::gameplay {

class CharacterExpressionController final : public engine::ComponentOf<CharacterExpressionController> {
 public:
  // The last controller created wins.
  static inline engine::Ref<CharacterExpressionController> Instance;

  static constexpr float kCycle = 0.0167f;
  static constexpr float kTurnBlend = 0.25f;

  // Editor values.
  engine::NodeRef cameraTransformReference;  // empty: the main camera
  engine::NodeRef customerExpressionParent;
  engine::Ref<engine::SceneObject> customerExpressionPrefab;

  engine::SceneObject* ShowExpression(float t_Duration, engine::Vec3 t_Displacement,
                                      engine::SceneNode* t_CustomerTransformReference,
                                      engine::Sprite* t_ExpressionImage, const std::string& t_Dialouge,
                                      engine::Color t_DialougeColor = engine::Color::Clear(),
                                      engine::Callback<> OnCustomerExpressionComplete = {},
                                      engine::SceneObject* t_ExpressionPrefab = nullptr);
  engine::SceneObject* ShowEmoji(float t_Duration, engine::Vec3 t_Displacement,
                                 engine::SceneNode* t_CustomerTransformReference, engine::Sprite* t_ExpressionImage,
                                 engine::Callback<> OnCustomerExpressionComplete = {},
                                 engine::SceneObject* t_ExpressionPrefab = nullptr);
  engine::SceneObject* ShowDialouge(float t_Duration, engine::Vec3 t_Displacement,
                                    engine::SceneNode* t_CustomerTransformReference, const std::string& t_Dialouge,
                                    engine::Color t_DialougeColor = engine::Color::Clear(),
                                    engine::Callback<> OnCustomerExpressionComplete = {},
                                    engine::SceneObject* t_ExpressionPrefab = nullptr);
  // Null (logged) when the character is missing or the template has no ChacterExpressionAttribute.
  engine::SceneObject* ConfigureCharacterEmojiAndDialouge(
      float t_Duration, engine::Vec3 t_Displacement, engine::SceneNode* t_CustomerTransformReference,
      engine::Sprite* t_Emoji = nullptr, const std::string& t_Dialouge = "",
      engine::Color t_DialougeColor = engine::Color::Clear(), engine::Callback<> OnCustomerExpressionComplete = {},
      engine::SceneObject* t_ExpressionPrefab = nullptr);

  int IsExpressionAlreadyCreatedForCustomer(const engine::SceneNode* t_CustomerTransformReference) const;
  void DisposeExression(const engine::SceneNode* t_CustomerTransformReference);
  void DisposeAllExpression();

  // The live bubbles, in creation order.
  const std::vector<ActiveExpression>& ActiveExpressions() const { return m_ListOfActiveExpression; }

  void OnCreate() override;

 private:
  engine::FrameRoutine LifeCycle();
  void RunCycle();
  void Place(ActiveExpression& e, const engine::SceneNode* camera) const;
  const engine::SceneNode* CameraNode() const;

  std::vector<ActiveExpression> m_ListOfActiveExpression;
  std::vector<ActiveExpression> m_Leaving;  // this cycle's removals; kept to reuse its storage
  bool m_IsCustomerExpressionControllerRunning = false;
  engine::RoutineId m_LifeCycle;
};

}  // namespace com::orvane::gameplay

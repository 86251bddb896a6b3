#pragma once
// The talk showcase: plays a dialogue pack line by line as speech bubbles over two characters who
// pace back and forth, shows emoji bubbles on request (a repeat switches the emoji and restarts its
// countdown), completes the "Talk" tutorial when the dialogue has been played to its end, and
// writes the tutorials', the bubbles' and the hint's state into labels.

#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UILabel.h"
#include "gameplay/CharacterExpressionController.h"
#include "gameplay/DialougePack.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TutorialController.h"
#include "gameplay/TutorialManager.h"

namespace com::orvane::gameplay {

class TalkShowcase final : public engine::ComponentOf<TalkShowcase> {
 public:
  // Editor values.
  engine::Ref<TutorialManager> tutorials;
  engine::Ref<TutorialController> hint;
  engine::Ref<CharacterExpressionController> expressions;
  engine::Ref<DialougePack> dialogues;
  engine::Ref<LevelManager> levelManager;
  engine::NodeRef player;
  engine::NodeRef npc;
  std::vector<engine::Ref<engine::Sprite>> emojis;
  engine::Ref<engine::UILabel> tutorialState;
  engine::Ref<engine::UILabel> bubbleState;
  engine::Ref<engine::UILabel> hintState;
  float bubbleDuration = 4.0f;
  engine::Vec3 bubbleDisplacement{0.0f, 1.6f, 0.0f};
  float paceDistance = 0.3f;  // each character walks this far to either side of its start
  float paceSpeed = 1.0f;     // radians per second of the pacing sway
  std::string talkTutorial = "Talk";

  void NextLine();
  void NpcEmoji();
  void PlayerEmoji();
  void RestartTutorials();

  int LineIndex() const { return m_Line; }
  // Completion callbacks the bubbles made so far, by character ("Player", "NPC").
  const std::vector<std::string>& Completed() const { return m_Completed; }

  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void Emoji(const engine::NodeRef& who, const char* name, int& next);
  engine::Callback<> CompletionOf(const char* name);
  std::string TutorialText() const;
  std::string BubbleText() const;
  std::string HintText() const;

  int m_Line = 0;
  bool m_LastSpeakerWasPlayer = false;
  int m_NpcEmoji = 0;
  int m_PlayerEmoji = 0;
  bool m_HomesTaken = false;
  engine::Vec3 m_PlayerHome;
  engine::Vec3 m_NpcHome;
  std::vector<std::string> m_Completed;
};

}  // namespace com::orvane::gameplay

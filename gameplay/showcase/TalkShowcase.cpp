/*
 * Plays dialogue lines and emojis as bubbles over two pacing characters and reports tutorials,
 * bubbles and the hint in labels. A press picks the speaker and hands the bubble to the expression
 * controller together with a callback, which later adds the speaker's name to a short list. The
 * line counter is shared by NextLine, which moves it on and completes the named tutorial after the
 * last line, and RestartTutorials, which sets it back. The update moves the characters, and the
 * late update builds the label texts.
 */
#include "gameplay/showcase/TalkShowcase.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

// These strings are the registered names; the text after each field is its description.
const engine::RegisterComponent<TalkShowcase> kTalkShowcaseType{"TalkShowcase", [](auto& t) {
  t.Field("tutorials", &TalkShowcase::tutorials,
      "The step tutorials; the \"Talk\" one completes when the dialogue ends");
  t.Field("hint", &TalkShowcase::hint, "The hint overlay whose state the hint label shows");
  t.Field("expressions", &TalkShowcase::expressions, "The bubble controller the lines and emojis go through");
  t.Field("dialogues", &TalkShowcase::dialogues, "The dialogue pack played line by line");
  t.Field("levelManager", &TalkShowcase::levelManager, "The level tracker the hint's level limit is read against");
  t.Field("player", &TalkShowcase::player, "The player character's node; its lines and emojis float over it");
  t.Field("npc", &TalkShowcase::npc, "The other character's node");
  t.Field("emojis", &TalkShowcase::emojis, "The emojis the emoji buttons show, in turn");
  t.Field("tutorialState", &TalkShowcase::tutorialState, "Label showing the tutorials' state");
  t.Field("bubbleState", &TalkShowcase::bubbleState, "Label showing the bubbles up and the completions so far");
  t.Field("hintState", &TalkShowcase::hintState, "Label showing the hint's state and level limit");
  t.Field("bubbleDuration", &TalkShowcase::bubbleDuration, "Seconds a bubble stays up");
  t.Field("bubbleDisplacement", &TalkShowcase::bubbleDisplacement,
      "Where a bubble floats, from its character's position (world units)");
  t.Field("paceDistance", &TalkShowcase::paceDistance,
      "How far each character walks to either side of its start (world units)");
  t.Field("paceSpeed", &TalkShowcase::paceSpeed, "Radians per second of the pacing sway");
  t.Field("talkTutorial", &TalkShowcase::talkTutorial,
      "The name of the tutorial completed by playing the dialogue to its end");
  t.Method("NextLine", &TalkShowcase::NextLine);
  t.Method("NpcEmoji", &TalkShowcase::NpcEmoji);
  t.Method("PlayerEmoji", &TalkShowcase::PlayerEmoji);
  t.Method("RestartTutorials", &TalkShowcase::RestartTutorials);
}};

constexpr std::size_t kKeptCompletions = 4;

// Negative time is clamped, so a bubble just past its end reads "0.0 s" and not "-0.0 s".
std::string Seconds(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f s", value < 0.0f ? 0.0 : static_cast<double>(value));
  return buffer;
}

// Sets the label only when the text differs, as the late update calls this every frame.
void Show(const engine::Ref<engine::UILabel>& label, const std::string& text) {
  if (label && label->text != text) label->SetText(text);
}

}  // namespace

void TalkShowcase::OnUpdate() {
  // Taken on the first update, after the first-frame hooks that place the characters on the screen.
  if (!m_HomesTaken) {
    // The start positions are taken once only, since the lines below overwrite the nodes'
    // positions; reading them again would make the characters drift.
    m_HomesTaken = true;
    if (player) m_PlayerHome = player->Position();
    if (npc) m_NpcHome = npc->Position();
  }
  // The two pace in opposite phase, so the bubbles are seen to follow them.
  const float sway = paceDistance * std::sin(static_cast<float>(GetEngine().GetTime().GameTime()) * paceSpeed);
  if (player) player->SetPosition(m_PlayerHome + engine::Vec3{sway, 0.0f, 0.0f});
  if (npc) npc->SetPosition(m_NpcHome - engine::Vec3{sway, 0.0f, 0.0f});
}

// The callback keeps the pointer and copies the text only when it runs, so the name must live that
// long. The callers pass string literals.
engine::Callback<> TalkShowcase::CompletionOf(const char* name) {
  return engine::Callback<>::FromCallable(
      [this, name] {
        m_Completed.emplace_back(name);
        if (m_Completed.size() > kKeptCompletions) m_Completed.erase(m_Completed.begin());
      },
      this);
}

void TalkShowcase::NextLine() {
  if (!dialogues || !expressions) return;
  const DialougePack& pack = *dialogues;
  const int lines = pack.GetNumberOfDialougeScript(0);
  if (lines == 0) return;
  if (m_Line >= lines) m_Line = 0;
  const DialougeTag tag = pack.GetDialougeTag(0, m_Line);
  // A line for either speaker goes to the one who did not speak last.
  const bool byPlayer = tag == DialougeTag::Player || (tag == DialougeTag::Random && !m_LastSpeakerWasPlayer);
  // Recorded for lines with a fixed speaker too, so a Random line after an NPC line goes to the
  // player. The flag starts false, which gives a Random opening line to the player.
  m_LastSpeakerWasPlayer = byPlayer;
  engine::SceneNode* speaker = byPlayer ? player.Get() : npc.Get();
  expressions->ShowExpression(bubbleDuration, bubbleDisplacement, speaker, pack.GetDialougeExpression(0, m_Line),
                              pack.GetDialougeSpeech(0, m_Line), pack.GetDialougeSpeechColor(0, m_Line),
                              CompletionOf(byPlayer ? "Player" : "NPC"));
  ++m_Line;
  // This happens as the last line is shown, without waiting for its bubble to end. Every tutorial
  // with the matching name is completed.
  if (m_Line == lines && tutorials) {
    TutorialManager& tm = *tutorials;
    for (int i = 0; i < static_cast<int>(tm.tutorial.size()); ++i) {
      if (tm.tutorial[i].name == talkTutorial) tm.CompleteTutorialByCallback(i);
    }
  }
}

// The caller's counter is passed by reference, so each character goes through the emojis on its
// own. The empty test also guards the remainder below against dividing by zero.
void TalkShowcase::Emoji(const engine::NodeRef& who, const char* name, int& next) {
  if (!expressions || emojis.empty()) return;
  // The remainder is taken again on reading because the list may have become shorter since the
  // counter was stored.
  engine::Sprite* sprite = emojis[static_cast<std::size_t>(next) % emojis.size()].Get();
  next = (next + 1) % static_cast<int>(emojis.size());
  expressions->ShowEmoji(bubbleDuration, bubbleDisplacement, who.Get(), sprite, CompletionOf(name));
}

void TalkShowcase::NpcEmoji() { Emoji(npc, "NPC", m_NpcEmoji); }
void TalkShowcase::PlayerEmoji() { Emoji(player, "Player", m_PlayerEmoji); }

void TalkShowcase::RestartTutorials() {
  if (!tutorials) return;
  // The reset comes before the start, so that it does not undo the tutorial just begun. The last
  // speaker and the emoji counters are kept.
  tutorials->ResetAllTutorial();
  m_Line = 0;
  if (!tutorials->tutorial.empty()) tutorials->StartTutorial(0);
}

void TalkShowcase::OnLateUpdate() {
  Show(tutorialState, TutorialText());
  Show(bubbleState, BubbleText());
  Show(hintState, HintText());
}

std::string TalkShowcase::TutorialText() const {
  if (!tutorials) return "";
  const TutorialManager& tm = *tutorials;
  std::string text;
  for (int i = 0; i < static_cast<int>(tm.tutorial.size()); ++i) {
    if (i > 0) text += "   ";
    // The index counts only while a tutorial is running. In the text "done" comes before the
    // running state; a running one reads "now" once input is being traced and "soon" before that.
    const bool current = tm.IsTutorialRunning() && tm.CurrentTutorialIndex() == i;
    text += tm.tutorial[i].name + ": " +
            (tm.IsTutorialCompleted(i) ? "done" : current ? (tm.IsTracingUserInput() ? "now" : "soon") : "-");
  }
  return text;
}

std::string TalkShowcase::BubbleText() const {
  if (!expressions) return "";
  std::string text;
  for (const ActiveExpression& e : expressions->ActiveExpressions()) {
    // The character's node may be gone while its bubble is still listed; it is then shown as "?".
    const engine::SceneNode* who = e.customerTransformReference.Get();
    if (!text.empty()) text += "   ";
    text += (who ? who->Object().Name() : std::string("?")) + " " + Seconds(e.duration);
  }
  if (text.empty()) text = "No bubbles";
  // The ended names stay listed after the bubbles are gone, so this part can follow "No bubbles".
  if (!m_Completed.empty()) {
    text += "\nEnded:";
    for (const std::string& c : m_Completed) text += " " + c;
  }
  return text;
}

std::string TalkShowcase::HintText() const {
  if (!hint) return "";
  std::string text = std::string("Hint ") + (hint->IsTutorialShowing() ? "showing" : "hidden");
  // The level part needs the level tracker; without it the label shows only whether the hint is
  // up.
  if (levelManager) {
    text += "   level " + std::to_string(levelManager->GetCurrentLevel()) + ", shown below " +
            std::to_string(hint->showTutorialUntillLevel);
  }
  return text;
}

}  // namespace com::orvane::gameplay

/*
 * Registers the dialogue types' fields by name and answers lookups by dialogue and line index. The
 * getters first run IsValidDialouge or IsValidDialougeScript, which do the logging, and read the
 * vectors only when that check succeeds. They change nothing in the pack, so calls may come in any
 * order.
 */
#include "gameplay/DialougePack.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterEnum<DialougeTag> kDialougeTagType{
    "DialougeTag", {{"Player", DialougeTag::Player}, {"NPC", DialougeTag::NPC}, {"Random", DialougeTag::Random}}};

const engine::RegisterRecord<DialougeScript> kDialougeScriptType{"DialougeScript", [](auto& t) {
  t.Field("dialougeTag", &DialougeScript::dialougeTag, "Who speaks the line");
  t.Field("expression", &DialougeScript::expression, "The emoji shown with the line");
  t.Field("speechColor", &DialougeScript::speechColor, "The text's colour; (0, 0, 0, 0) shows black");
  t.Field("speech", &DialougeScript::speech, "The line's text");
}};

const engine::RegisterRecord<Dialouge> kDialougeType{"Dialouge", [](auto& t) {
  t.Field("dialougeName", &Dialouge::dialougeName, "The dialogue's name");
  t.Field("dialougeScripts", &Dialouge::dialougeScripts, "Its lines, in the order they are spoken");
}};

const engine::RegisterAsset<DialougePack> kDialougePackType{
    "DialougePack", [](auto& t) { t.Field("dialouges", &DialougePack::dialouges, "The dialogues, by index"); }};

// A line whose speechColor was left at its default would otherwise be drawn fully transparent.
engine::Color BlackWhenClear(engine::Color c) { return c == engine::Color::Clear() ? engine::Color::Black() : c; }

}  // namespace

bool DialougePack::IsValidDialouge(int i) const {
  // The size becomes an int so that a negative index compares as negative instead of wrapping to a
  // huge unsigned value. With 3 dialogues, 0 to 2 pass and 3 is refused; an empty pack refuses
  // every index.
  const int count = static_cast<int>(dialouges.size());
  if (i >= 0 && i < count) return true;
  engine::Log::Error("Invalid DialougeIndex : " + std::to_string(i) + ", Must be with in [0," + std::to_string(count) +
                     ")");
  return false;
}

bool DialougePack::IsValidDialougeScript(int i, int j) const {
  // This check must come first, since the next line subscripts dialouges with i.
  if (!IsValidDialouge(i)) return false;
  const int count = static_cast<int>(dialouges[i].dialougeScripts.size());
  if (j >= 0 && j < count) return true;
  engine::Log::Error("Invalid DialougeScriptIndex : " + std::to_string(j) + ", Must be with in [0," +
                     std::to_string(count) + ")");
  return false;
}

// 0 means either an invalid index, which was logged, or a dialogue without lines, which was not.
int DialougePack::GetNumberOfDialougeScript(int i) const {
  return IsValidDialouge(i) ? static_cast<int>(dialouges[i].dialougeScripts.size()) : 0;
}

// Random is also a tag a line can carry, so the result alone does not reveal a bad index.
DialougeTag DialougePack::GetDialougeTag(int i, int j) const {
  return IsValidDialougeScript(i, j) ? dialouges[i].dialougeScripts[j].dialougeTag : DialougeTag::Random;
}

engine::Sprite* DialougePack::GetDialougeExpression(int i, int j) const {
  return IsValidDialougeScript(i, j) ? dialouges[i].dialougeScripts[j].expression.Get() : nullptr;
}

engine::Color DialougePack::GetDialougeSpeechColor(int i, int j) const {
  return IsValidDialougeScript(i, j) ? BlackWhenClear(dialouges[i].dialougeScripts[j].speechColor)
                                     : engine::Color::Black();
}

std::string DialougePack::GetDialougeSpeech(int i, int j) const {
  return IsValidDialougeScript(i, j) ? dialouges[i].dialougeScripts[j].speech : std::string();
}

}  // namespace com::orvane::gameplay

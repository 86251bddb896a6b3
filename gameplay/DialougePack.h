#pragma once
// Scripted dialogues, with accessors that check their indices: an invalid dialogue or line index
// logs an error and answers a neutral value. How a game plays the lines is its own affair.

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/reflect/DataAsset.h"
#include "engine/render/Sprite.h"
#include "gameplay/Dialouge.h"

namespace com::orvane::gameplay {

class DialougePack : public engine::DataAsset {
 public:
  std::vector<Dialouge> dialouges;

  bool IsValidDialouge(int t_DialougeIndex) const;
  bool IsValidDialougeScript(int t_DialougeIndex, int t_DialougeScriptIndex) const;
  int GetNumberOfDialougeScript(int t_DialougeIndex) const;
  DialougeTag GetDialougeTag(int t_DialougeIndex, int t_DialougeScriptIndex) const;
  engine::Sprite* GetDialougeExpression(int t_DialougeIndex, int t_DialougeScriptIndex) const;
  engine::Color GetDialougeSpeechColor(int t_DialougeIndex, int t_DialougeScriptIndex) const;
  std::string GetDialougeSpeech(int t_DialougeIndex, int t_DialougeScriptIndex) const;
};

}  // namespace com::orvane::gameplay

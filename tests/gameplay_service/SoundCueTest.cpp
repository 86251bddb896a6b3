/*
 * Checks that sound cues reach whichever audio manager is alive, across scene changes, with no
 * manager at all, and from physics contacts. The tests build small levels with one shared clip and
 * judge the result by the sound sources that are playing in the engine.
 */
#include "gameplay_service/SoundCue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Contact.h"
#include "gameplay_service/AudioManager.h"
#include "gameplay_service/ContactSoundCue.h"

namespace com::orvane::gameplay::service {
namespace {

// One second of sound at 22050 samples per second. The managers get a raw pointer to it, so it
// lives at file scope and outlasts each test's engine.
std::unique_ptr<engine::SoundClip> fxClip =
    engine::SoundClip::FromSamples("Fx", 22050, std::vector<float>(22050, 0.5f));

// A level: its own audio manager (whose copy goes from the second level on) and a cue.
void BuildLevel(engine::Engine& engine) {
  AudioManager& m = engine.CreateObject("AudioManager").AddComponent<AudioManager>();
  AudioClipAttribute fx;
  fx.audioClip = fxClip.get();
  fx.IsSoundFX = true;
  m.audio = {fx};
  engine.CreateObject("Sound").AddComponent<SoundCue>();
}

// Filters on IsPlaying because a source can exist while silent. The pointers belong to the engine,
// so call this afresh after each step.
std::vector<engine::SoundSource*> Playing(engine::Engine& engine) {
  std::vector<engine::SoundSource*> all, playing;
  engine.FindComponents(all);
  for (engine::SoundSource* s : all) {
    if (s->IsPlaying()) playing.push_back(s);
  }
  return playing;
}

TEST(SoundCue, ForwardsToTheManagerThatSurvivedFromAnEarlierScene) {
  engine::Engine engine;
  engine::Application::Install(engine);
  engine.Scenes().Register("A", &BuildLevel);
  engine.Scenes().Register("B", &BuildLevel);
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "A", engine::SceneLoadMode::Replace));
  AudioManager* first = AudioManager::Instance.Get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "B", engine::SceneLoadMode::Replace));
  // Runs a frame before counting, so that the duplicate manager's removal has taken effect.
  engine.RunFrame();
  EXPECT_EQ(AudioManager::Instance.Get(), first);
  std::vector<AudioManager*> managers;
  engine.FindComponents(managers);
  EXPECT_EQ(managers.size(), 1u) << "the second level's copy removed itself";

  // Replace dropped the first level, so this cue comes from B while the manager it must find comes
  // from A.
  SoundCue* cue = engine.FindComponent<SoundCue>();
  ASSERT_NE(cue, nullptr);
  cue->PlaySound("Fx");
  EXPECT_EQ(Playing(engine).size(), 1u);
  cue->StopSound("Fx");
  EXPECT_TRUE(Playing(engine).empty());
  cue->PlayLoop("Fx");
  ASSERT_EQ(Playing(engine).size(), 1u);
  EXPECT_TRUE(Playing(engine)[0]->loop);
}

TEST(SoundCue, WithoutAManagerItWarnsOnceAndPlaysNothing) {
  engine::Engine engine;
  engine::Application::Install(engine);
  SoundCue& cue = engine.CreateObject("Sound").AddComponent<SoundCue>();
  ContactSoundCue& contact = engine.CreateObject("Glove").AddComponent<ContactSoundCue>();
  contact.clipName = "Fx";
  engine::LogCapture log;
  cue.PlaySound("Fx");
  cue.PlayLoop("Fx");
  contact.OnCollisionEnter(engine::Contact{});
  // The text names the object Sound, so this counts the warnings for the cue's two requests: the
  // second one adds none.
  EXPECT_EQ(log.Count("SoundCue on Sound: there is no AudioManager; the sound is not played"), 1);
  EXPECT_TRUE(Playing(engine).empty());
}

TEST(ContactSoundCue, PlaysOnContactsWithItsTagAtMostOncePerInterval) {
  engine::Engine engine;
  engine::Application::Install(engine);
  // BuildLevel fills the clip list only after adding the manager, so the batch spans both steps.
  engine.BeginBatch();
  BuildLevel(engine);
  engine.EndBatch();
  engine::SceneObject& enemy = engine.CreateObject("Enemy");
  enemy.SetTag("NPC");
  engine::SceneObject& wall = engine.CreateObject("Wall");
  ContactSoundCue& cue = engine.CreateObject("Glove").AddComponent<ContactSoundCue>();
  cue.clipName = "Fx";
  cue.otherTag = "NPC";
  cue.minimumInterval = 0.15f;
  engine::Contact withEnemy;
  withEnemy.otherObject = &enemy;
  engine::Contact withWall;
  withWall.otherObject = &wall;

  // The wall goes first: if its contact started the interval, the enemy's would be dropped and the
  // count below would be 0.
  cue.OnCollisionEnter(withWall);
  EXPECT_TRUE(Playing(engine).empty());
  cue.OnCollisionEnter(withEnemy);
  cue.OnCollisionEnter(withEnemy);
  EXPECT_EQ(Playing(engine).size(), 1u) << "the second contact came within the interval";
  // Ten frames are about 0.167 s, just over the 0.15 s interval, and the first one-second clip is
  // still playing, hence two sources.
  engine.RunFrames(10);  // 1/6 s
  cue.OnCollisionEnter(withEnemy);
  EXPECT_EQ(Playing(engine).size(), 2u);
}

}  // namespace
}  // namespace com::orvane::gameplay::service

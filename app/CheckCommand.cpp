/*
 * Turns the checker's error count into an exit status: one error or twenty both give 1.
 */
#include "app/CheckCommand.h"

#include "engine/scene/SceneFileCheck.h"

int RunCheck(const std::vector<std::string>& paths, std::ostream& out) {
  const std::vector<std::string> all = paths.empty() ? std::vector<std::string>{BOXING_SOURCE_DIR "/assets"} : paths;
  return engine::CheckSceneFiles(all, out) > 0 ? 1 : 0;
}

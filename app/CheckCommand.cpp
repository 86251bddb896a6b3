/*
 * Turns the scene check's result into an exit status: any count above zero gives 1.
 */
#include "app/CheckCommand.h"

#include "engine/scene/SceneFileCheck.h"

int RunCheck(const std::vector<std::string>& paths, std::ostream& out) {
  return engine::CheckSceneFiles(paths, out) > 0 ? 1 : 0;
}

/*
 * Opens a session on the engine and runs it, turning a failed opening into a logged error and exit
 * code 1.
 */
#include "engine/window/WindowRunner.h"

#include "engine/log/Log.h"
#include "engine/window/WindowSession.h"

namespace engine {

int RunWindow(Engine& engine, const WindowOptions& options) {
  WindowSession session(engine, options);
  std::string error;
  if (!session.Open(error)) {
    Log::Error("Window: " + error);
    return 1;
  }
  return session.Run();
}

}  // namespace engine

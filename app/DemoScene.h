#pragma once

namespace engine {
class Engine;
}

namespace app {

// A small scene built in code: proves the loop, hooks and routines when no level is available.
void RegisterDemoScene(engine::Engine& engine);

}  // namespace app

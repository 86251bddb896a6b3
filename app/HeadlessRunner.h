#pragma once

#include "app/RunnerOptions.h"

namespace app {

// Runs the engine as the options say. Returns the process exit code.
int Run(const RunnerOptions& options);

}  // namespace app

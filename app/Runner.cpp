/*
 * Loops a RunSession to its end on the calling thread; a refused Start returns its status without
 * Finish.
 */
#include "app/Runner.h"

#include <memory>

#include "app/RunSession.h"

namespace app {

int Run(const RunOptions& options, const RunExtras& extras) {
  auto run = std::make_unique<RunSession>(options, extras);
  if (const std::optional<int> refused = run->Start()) return *refused;
  while (run->Step()) {
  }
  return run->Finish();
}

}  // namespace app

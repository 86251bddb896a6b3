/*
 * Parses the command line, exits with 2 on a bad argument and 0 after printing help, and otherwise
 * returns the run's own code.
 */
#include <cstdio>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/RunnerOptions.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = app::ParseRunnerOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "boxing: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::RunnerUsage(), stdout);
    return 0;
  }
  return app::Run(*options);
}

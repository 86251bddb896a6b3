#include <cstdio>
#include <iostream>
#include <string>

#include "app/CheckCommand.h"
#include "app/RunOptions.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = app::ParseRunOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "boxing: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::RunUsage().c_str(), stdout);
    return 0;
  }
  if (options->check) {
    const std::vector<std::string> paths =
        options->checkPaths.empty() ? std::vector<std::string>{options->assetsDir.string()} : options->checkPaths;
    return RunCheck(paths, std::cout);
  }
  return app::Run(*options);
}

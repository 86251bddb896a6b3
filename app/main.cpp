/*
 * Picks one command from the arguments and returns its status as the exit status of the process.
 * The decals command is recognised by its first argument and parsed on its own; other arguments go
 * through ParseRunOptions, where help wins over check, check over types, and a run is what
 * remains. A failed parse prints its message on stderr and returns 2.
 */
#include <cstdio>
#include <iostream>
#include <string>

#include "app/BrowserRun.h"
#include "app/CheckCommand.h"
#include "app/DecalsCommand.h"
#include "app/RunOptions.h"
#include "app/Runner.h"
#include "app/TypesCommand.h"

int main(int argc, char** argv) {
  std::string error;
  // argc is tested first: without arguments argv[1] is null, and no std::string can be built from
  // that.
  if (argc > 1 && std::string(argv[1]) == "decals") {
    DecalsRequest request;
    bool help = false;
    if (!ParseDecalsRequest(argc, argv, request, help, error)) {
      std::fprintf(stderr, "boxing: %s\n", error.c_str());
      return 2;
    }
    if (help) {
      std::fputs(DecalsUsage().c_str(), stdout);
      return 0;
    }
    return RunDecals(request, std::cout, std::cerr);
  }
  const auto options = app::ParseRunOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "boxing: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    const std::string usage = options->check ? app::CheckUsage() : options->types ? app::TypesUsage() : app::RunUsage();
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (options->check) {
    const std::vector<std::string> paths =
        options->checkPaths.empty() ? std::vector<std::string>{options->assetsDir.string()} : options->checkPaths;
    return RunCheck(paths, std::cout);
  }
  if (options->types) return RunTypes(options->typesName, std::cout, std::cerr);
#ifdef __EMSCRIPTEN__
  // The page's window run gives its frames to the browser; headless runs (under Node) loop here.
  if (options->window) return app::RunInBrowser(*options);
#endif
  return app::Run(*options);
}

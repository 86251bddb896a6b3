#pragma once
// Runs the built runner as a user would, from a shell: what it printed on each stream and its exit
// status.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace app::test {

struct BoxingRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// `env` goes before the binary (e.g. "env -u DISPLAY"), `args` after it; both through /bin/sh.
inline BoxingRun RunBoxing(const std::string& args, const std::string& env = "") {
  static int runs = 0;
  const std::filesystem::path errFile =
      std::filesystem::path(BOXING_TEST_BINARY_DIR) / ("boxing-stderr-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".txt");
  const std::string command = env + (env.empty() ? "" : " ") + BOXING_APP_PATH + " " + args + " 2>" + errFile.string();
  BoxingRun run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  const int raw = pipe ? pclose(pipe) : -1;
  run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::stringstream err;
  err << std::ifstream(errFile).rdbuf();
  run.err = err.str();
  std::filesystem::remove(errFile);
  return run;
}

inline std::filesystem::path FreshPath(const std::string& name) {
  const std::filesystem::path p = std::filesystem::path(BOXING_TEST_BINARY_DIR) / "runs" / name;
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p.parent_path());
  return p;
}

}  // namespace app::test

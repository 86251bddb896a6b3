#pragma once
// A private X display for window tests: an Xvfb server started once per test process (it picks a
// free display number itself, so parallel test processes do not collide) and stopped when the
// process ends. Where Xvfb is missing, an existing DISPLAY is used; with neither, tests skip.
//
//   if (!test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine::test {

class VirtualDisplay {
 public:
  // Sets DISPLAY (and SDL's video driver to X11) for this process. False when there is no display.
  static bool Ensure() { return Instance().available_; }
  static const std::string& Name() { return Instance().name_; }

  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

 private:
  VirtualDisplay() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (StartXvfb()) {
      setenv("DISPLAY", name_.c_str(), 1);
      available_ = true;
      return;
    }
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      name_ = d;
      available_ = true;
    }
  }

  static VirtualDisplay& Instance() {
    static VirtualDisplay display;
    return display;
  }

  bool StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
    if (pid == 0) {
      // The server goes with the test process, however that ends (a crash runs no destructors).
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const int devnull = open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pid_ = pid;
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
      char buf[16];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return false;
    }
    name_ = ":" + number;
    return true;
  }

  pid_t pid_ = -1;
  bool available_ = false;
  std::string name_;
};

}  // namespace engine::test

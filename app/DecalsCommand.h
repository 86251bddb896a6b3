#pragma once
// `boxing decals TEXTURE CONTAINER [options]`: prepares a texture's decal grid ahead of time and
// stores it in a decal container asset file, in the packed form, beside the entries already there.

#include <ostream>
#include <string>

struct DecalsRequest {
  std::string assetsDir = BOXING_SOURCE_DIR "/assets";
  std::string texture;    // asset name: "textures/paint-wall"
  std::string container;  // asset name: "showcase/PaintDecals" (written to <assets>/<name>.json)
  std::string shape = "square";
  float area = 0.05f;
  float spread = 1.0f;
  float density = 0.05f;
  unsigned long long seed = 1;  // the circle rim's speckles
  bool overrideEntry = false;   // a texture that has an entry gets a new one
};

std::string DecalsUsage();
// Parses `decals` and what follows (argv[2] on). False with a one-line reason in `error`; sets
// `help` for --help.
bool ParseDecalsRequest(int argc, const char* const* argv, DecalsRequest& request, bool& help, std::string& error);
// Returns the exit status: 0 written; 1 the texture, the container or the preparation failed.
int RunDecals(const DecalsRequest& request, std::ostream& out, std::ostream& err);

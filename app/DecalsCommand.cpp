/*
 * Parses the arguments of the decals command, prepares one texture's decal grid and merges it into
 * a container asset on disk. ParseDecalsRequest fills the request that RunDecals then works from.
 * RunDecals loads the texture and the container, builds the new entry in memory, and touches the
 * disk only once the whole file text exists. The text goes to a temporary file that is renamed
 * over the container, so a failure on the way leaves the old container in place.
 */
#include "app/DecalsCommand.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/StdCompat.h"
#include "engine/random/Random.h"
#include "engine/render/Texture.h"
#include "gameplay/DecyleContainerFile.h"
#include "gameplay/DecyleForTexture.h"
#include "gameplay/DecyleTexturesContainer.h"

namespace {

using com::orvane::gameplay::DecyleShape;
using com::orvane::gameplay::DecyleTextureInfo;
using com::orvane::gameplay::DecyleTexturesContainer;

// The whole text must be a number: "0.05x" stops at the x and is refused. The finite test is there
// because from_chars also reads "inf" and "nan". On false, `out` may already have been changed, so
// the caller must not go on with it.
bool ReadFloat(std::string_view text, float& out) {
  const auto [end, ec] = engine::compat::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

std::string DecalsUsage() {
  return "usage: boxing decals [--assets DIR] TEXTURE CONTAINER [options]\n"
         "Prepares the decal grid of the texture asset TEXTURE (\"textures/paint-wall\") and stores it in the\n"
         "decal container asset CONTAINER (written to DIR/CONTAINER.json in the packed form; entries already\n"
         "there are kept, and a texture that has one keeps it unless --override).\n"
         "  --assets DIR            the assets folder (default: the source assets folder)\n"
         "  --shape square|circle   the decal footprint (default square)\n"
         "  --area A                cell size as a share of the texture side, above 0 (default 0.05)\n"
         "  --spread S              circle rim radius, times the inner radius (default 1: no rim)\n"
         "  --density P             chance that a rim pixel is painted (default 0.05)\n"
         "  --seed N                seed of the rim's random speckles (default 1)\n"
         "  --override              replace the texture's entry\n"
         "exit status: 0 written; 1 the texture, the container or the preparation failed; 2 bad arguments\n";
}

bool ParseDecalsRequest(int argc, const char* const* argv, DecalsRequest& request, bool& help, std::string& error) {
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    // Reads the argument after the current option and steps `i` past it, so the loop does not take
    // the value for an asset name. A value such as -1 is consumed here too and never reaches the
    // test for unknown options.
    auto number = [&](float& out) {
      if (!hasValue || !ReadFloat(argv[i + 1], out)) {
        error = std::string(a) + " needs a number";
        return false;
      }
      ++i;
      return true;
    };
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--assets" && hasValue) {
      request.assetsDir = argv[++i];
    } else if (a == "--shape" && hasValue) {
      request.shape = argv[++i];
      if (request.shape != "square" && request.shape != "circle") {
        error = "--shape is square or circle, got '" + request.shape + "'";
        return false;
      }
    } else if (a == "--area") {
      if (!number(request.area)) return false;
    } else if (a == "--spread") {
      if (!number(request.spread)) return false;
    } else if (a == "--density") {
      if (!number(request.density)) return false;
    } else if (a == "--seed" && hasValue) {
      const std::string_view v = argv[++i];
      // The target is unsigned and the whole text must be used: "12.5" stops at the point, "-1"
      // does not match at all, and a number too large for the type sets `ec`. All three are
      // refused.
      const auto [end, ec] = engine::compat::from_chars(v.data(), v.data() + v.size(), request.seed);
      if (ec != std::errc{} || end != v.data() + v.size()) {
        error = "--seed needs a whole number";
        return false;
      }
    } else if (a == "--override") {
      request.overrideEntry = true;
    } else if (a.starts_with("-")) {
      error = "boxing decals does not take '" + std::string(a) + "' (see boxing decals --help)";
      return false;
    } else {
      names.emplace_back(a);
    }
  }
  // Help is answered before the names are counted, so --help alone is a valid request. A bad
  // argument found in the loop has already returned false by then, even beside --help.
  if (help) return true;
  if (names.size() != 2) {
    error = "boxing decals takes a texture and a container asset name (see boxing decals --help)";
    return false;
  }
  // Both names are looked up under the assets folder, and the container's also becomes the path
  // that RunDecals writes to, so neither goes further without passing this test.
  for (const std::string& name : names) {
    if (!engine::AssetDatabase::IsAssetName(name)) {
      error = "'" + name + "' is not an asset name (a path under the assets folder, without extension)";
      return false;
    }
  }
  request.texture = names[0];
  request.container = names[1];
  return true;
}

int RunDecals(const DecalsRequest& request, std::ostream& out, std::ostream& err) {
  engine::AssetDatabase db(request.assetsDir);
  engine::Texture* texture = db.Get<engine::Texture>(request.texture);
  if (!texture) {
    err << "boxing decals: cannot read the texture \"" << request.texture << "\"\n";
    return 1;
  }
  // An existing container keeps its entries; a broken one is not overwritten.
  DecyleTexturesContainer fresh;
  // Points at the empty local container until a file turns up below; from then on it points at the
  // one the database handed out. The rest of the function works the same way on either.
  DecyleTexturesContainer* container = &fresh;
  std::error_code ec;
  const std::filesystem::path path = db.PathOf(request.container);
  // Existence is tested first so that a null from Get can only mean a file that does not read.
  // Without this, a broken container would look like a new one and be replaced.
  if (std::filesystem::exists(path, ec)) {
    container = db.Get<DecyleTexturesContainer>(request.container);
    if (!container) {
      err << "boxing decals: " << path.string() << " is not a decal container that reads; it is left as it is\n";
      return 1;
    }
  }
  // Entries are matched by texture object, not by name. Without --override a match ends the
  // command with status 0 before any grid is prepared or file written; with it the loop finds
  // nothing to stop for.
  for (int i = 0; i < container->Count(); ++i) {
    if (container->decyleTextureInfo[static_cast<size_t>(i)].texture2D.Get() == texture && !request.overrideEntry) {
      out << request.texture << " already has entry " << i << " of " << path.string()
          << "; it is kept (--override replaces it)\n";
      return 0;
    }
  }
  // Seeded from the request alone, so the same seed starts the generator in the same state on each
  // run.
  engine::Random random(request.seed);
  DecyleTextureInfo entry;
  // Anything but "circle" becomes a square; ParseDecalsRequest has already limited the text to the
  // two words.
  const DecyleShape shape = request.shape == "circle" ? DecyleShape::circle : DecyleShape::square;
  if (!com::orvane::gameplay::DecyleForTexture::PrepareGrid(*texture, shape, request.area, request.spread,
                                                            request.density, random, entry)) {
    err << "boxing decals: the preparation was refused (see the line above)\n";
    return 1;
  }
  // These figures are for the closing message and must be taken now: the entry is moved into the
  // container below and cannot be relied on afterwards.
  long long pixels = 0;
  for (const auto& g : entry.pixelGroupInfo) pixels += static_cast<long long>(g.pixelInfo.size());
  const int cellsAcross = entry.numberOfHorizontalPixelGroup;
  const int cellsUp = entry.numberOfVerticalPixelGroup;
  entry.texture2D = texture;
  container->AddDecyleTextureInfo(texture, std::move(entry), request.overrideEntry);
  // The container is turned into text in full before the disk is touched, so a refusal here leaves
  // the existing file as it was.
  std::string text;
  std::string error;
  if (!com::orvane::gameplay::DecyleContainerFileText(*container, text, error)) {
    err << "boxing decals: " << error << "\n";
    return 1;
  }
  // The result is not tested here: if the folder could not be made, opening the temporary file
  // fails and is reported below.
  std::filesystem::create_directories(path.parent_path(), ec);
  // The temporary file sits beside the target, for example PaintDecals.json.tmp, so that the
  // rename stays within one folder. Readers of the real name see the old container until the new
  // one is complete.
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    // Binary mode stops newline translation, so the file's size equals the byte count printed at
    // the end. The enclosing block closes the stream before the rename.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    // Flushing brings a write error to light here; the destructor would close the file without
    // reporting one.
    if (!file.flush()) {
      err << "boxing decals: cannot write " << temporary.string() << "\n";
      return 1;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    err << "boxing decals: cannot write " << path.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // The entry's position is read back from the container, since it may have replaced an older one
  // or been added. If several entries match, the last is reported.
  int index = 0;
  for (int i = 0; i < container->Count(); ++i) {
    if (container->decyleTextureInfo[static_cast<size_t>(i)].texture2D.Get() == texture) index = i;
  }
  out << request.texture << ": " << request.shape << ", " << cellsAcross << " x " << cellsUp << " cells, " << pixels
      << " pixel records; entry " << index << " of " << path.string() << " (" << text.size() << " bytes)\n";
  return 0;
}

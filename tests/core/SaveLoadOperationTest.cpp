/*
 * Tests SaveLoadOperation on real files: saving and loading back, refused names, damaged files and
 * stored numbers that do not fit their type. The fixture gives each test a fresh temporary folder
 * and makes it the data folder, which is static state and is therefore reset afterwards. Results
 * are read from the returned Status, from the callbacks counted in Calls, and where needed from
 * the log and the folder's contents. Several tests write bytes straight to disk, to load what
 * SaveData would not have produced.
 */
#include "core/SaveLoadOperation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace com::orvane::core {
namespace {

namespace fs = std::filesystem;

// Sample object for the tests. The defaulted comparison covers every field, so one check after
// loading is enough.
struct Progress {
  std::string name;
  int level = 0;
  double coins = 0;
  std::vector<int> unlocked;
  bool operator==(const Progress&) const = default;
};

// The JSON library finds this and from_json by argument-dependent lookup, so both must stay in the
// namespace of Progress. The keys have to match those read below.
void to_json(nlohmann::json& j, const Progress& p) {
  j = {{"name", p.name}, {"level", p.level}, {"coins", p.coins}, {"unlocked", p.unlocked}};
}

// Read through GetSavedField, so that a stored number that does not fit a field is refused.
void from_json(const nlohmann::json& j, Progress& p) {
  p.name = GetSavedField<std::string>(j, "name");
  p.level = GetSavedField<int>(j, "level");
  p.coins = GetSavedField<double>(j, "coins");
  p.unlocked = GetSavedField<std::vector<int>>(j, "unlocked");
}

// Fails while being turned into JSON, which is before there are any bytes to write.
struct Unserialisable {};
void to_json(nlohmann::json&, const Unserialisable&) { throw std::runtime_error("no form for this"); }

// Every field differs from its default in Progress, so a field that is not restored shows up in
// the comparison.
const Progress kProgress{"Ada", 7, 1234.5, {1, 2, 5}};

// Binary mode keeps the bytes unchanged. A file that cannot be opened yields an empty list, not an
// error.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file without going through SaveLoadOperation. The stream is closed on return,
// so a load that follows sees all the bytes.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lists subfolders as well as files, dot files included, in no particular order; sort the result
// before comparing more than one entry.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

// Counts the callbacks of one operation.
struct Calls {
  int saved = 0;
  int loadFailed = 0;
  int loaded = 0;
  Progress value;

  // This callback and the two below hold a pointer to the Calls object, so it must stay in place
  // until the operation is over.
  SaveLoadCallback OnSaved() {
    return [this] { ++saved; };
  }
  SaveLoadCallback OnLoadFailed() {
    return [this] { ++loadFailed; };
  }
  SaveLoadValueCallback<Progress> OnLoaded() {
    return [this](Progress p) {
      ++loaded;
      value = std::move(p);
    };
  }
};

class SaveLoadOperationTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X characters in the string itself, so it needs a writable buffer and the
  // final name is read back from it. The data folder lies one level below the root, so that a file
  // escaping to the parent is still inside the part the tests can list and delete.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "saveload-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    data_ = root_ / "data";
    fs::create_directory(data_);
    SaveLoadOperation::SetDataFolder(data_);
    // Many tests provoke errors on purpose; without this their log lines would clutter the test
    // output.
    engine::Log::SetConsoleEnabled(false);
  }

  // The data folder and the console switch outlive the fixture, so both are put back before the
  // temporary tree is deleted.
  void TearDown() override {
    SaveLoadOperation::SetDataFolder({});
    engine::Log::SetConsoleEnabled(true);
    fs::remove_all(root_);
  }

  // Loads with both callbacks counted in `calls`, by default from the file most tests save.
  Status Load(Calls& calls, std::string_view name = "progress", std::string_view extension = "dat") {
    return SaveLoadOperation::LoadData<Progress>(calls.OnLoadFailed(), calls.OnLoaded(), name, extension);
  }

  fs::path root_;
  fs::path data_;
};

TEST_F(SaveLoadOperationTest, SavedObjectLoadsBackEqual) {
  engine::LogCapture log;
  Calls calls;
  ASSERT_TRUE(SaveLoadOperation::SaveData(kProgress, calls.OnSaved(), "progress", "dat"));
  // Checked straight after the call, so the callback has to run before SaveData returns.
  EXPECT_EQ(calls.saved, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SavedFile : " + (data_ / "progress.dat").string()));
  // Only the file itself is left: the temporary one was renamed.
  EXPECT_EQ(FilesIn(data_), std::vector<fs::path>{data_ / "progress.dat"});

  const Status loaded = Load(calls);
  ASSERT_TRUE(loaded) << loaded.Error();
  EXPECT_EQ(calls.loaded, 1);
  EXPECT_EQ(calls.loadFailed, 0);
  EXPECT_EQ(calls.value, kProgress);
}

TEST_F(SaveLoadOperationTest, FileHoldsOnlyTheObjectInCbor) {
  ASSERT_TRUE(SaveLoadOperation::SaveData(kProgress, nullptr, "progress", "dat"));
  // Decoded here without LoadData, since a header or trailer that saving and loading agree on
  // would pass a round trip. from_cbor also rejects bytes left after the object.
  EXPECT_EQ(nlohmann::json::from_cbor(ReadBytes(data_ / "progress.dat")), nlohmann::json(kProgress));
}

TEST_F(SaveLoadOperationTest, SavingAgainReplacesTheFile) {
  ASSERT_TRUE(SaveLoadOperation::SaveData(kProgress, nullptr, "progress", "dat"));
  // Encodes shorter than the first object because its list is empty. If the old file were
  // overwritten in place without being cut, its tail would remain and the load would fail.
  const Progress later{"Ada", 8, 99, {}};
  ASSERT_TRUE(SaveLoadOperation::SaveData(later, nullptr, "progress", "dat"));
  Calls calls;
  ASSERT_TRUE(Load(calls));
  EXPECT_EQ(calls.value, later);
  EXPECT_EQ(FilesIn(data_).size(), 1u);
}

TEST_F(SaveLoadOperationTest, ObjectThatDoesNotSerialiseLeavesTheOldFile) {
  ASSERT_TRUE(SaveLoadOperation::SaveData(kProgress, nullptr, "progress", "dat"));
  // Byte comparison proves that the earlier save survives: the object must be serialised before
  // the existing file is touched.
  const std::vector<std::uint8_t> before = ReadBytes(data_ / "progress.dat");
  Calls calls;
  const Status saved = SaveLoadOperation::SaveData(Unserialisable{}, calls.OnSaved(), "progress", "dat");
  EXPECT_FALSE(saved);
  EXPECT_NE(saved.Error().find("no form for this"), std::string::npos) << saved.Error();
  EXPECT_EQ(calls.saved, 0);
  EXPECT_EQ(ReadBytes(data_ / "progress.dat"), before);
}

TEST_F(SaveLoadOperationTest, WriteErrorReachesTheCaller) {
  // This folder does not exist, and saving does not create it, so the write itself fails. The
  // caller learns of it from the Status alone, without a callback.
  SaveLoadOperation::SetDataFolder(root_ / "missing");
  Calls calls;
  EXPECT_FALSE(SaveLoadOperation::SaveData(kProgress, calls.OnSaved(), "progress", "dat"));
  EXPECT_EQ(calls.saved, 0);
}

TEST_F(SaveLoadOperationTest, NamesThatCouldLeaveTheFolderAreRefused) {
  // Covers parent steps, both kinds of slash, a drive-style colon, dot names and empty parts, in
  // the name and in the extension, since either one could change the resulting path.
  const struct {
    const char* name;
    const char* extension;
  } cases[] = {
      {"../x", "dat"}, {"/abs", "dat"},  {"a/b", "dat"},    {"..", "dat"}, {"", "dat"},  {".", "dat"},
      {"a\\b", "dat"}, {"c:x", "dat"},   {"x", ""},         {"x", "/y"},   {"x", ".."}, {"x", "d/../../y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " . " + c.extension);
    engine::LogCapture log;
    Calls calls;
    EXPECT_FALSE(SaveLoadOperation::SaveData(kProgress, calls.OnSaved(), c.name, c.extension));
    EXPECT_FALSE(Load(calls, c.name, c.extension));
    // One refusal from the save and one from the load.
    EXPECT_EQ(log.Count("Refused saved file name : "), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Refused saved file name : "));
    EXPECT_FALSE(log.Contains("SavedFile : "));
    // A refused name must not look like a missing file, so even the load-failure callback stays
    // silent.
    EXPECT_EQ(calls.saved + calls.loaded + calls.loadFailed, 0);
    // The root is listed, not just the data folder, so a file that "../x" put beside it would be
    // noticed.
    EXPECT_EQ(FilesIn(root_), std::vector<fs::path>{data_});
  }
}

TEST_F(SaveLoadOperationTest, WithoutDataFolderEverythingIsRefused) {
  // Takes back the folder that SetUp has set.
  SaveLoadOperation::SetDataFolder({});
  engine::LogCapture log;
  Calls calls;
  EXPECT_FALSE(SaveLoadOperation::SaveData(kProgress, calls.OnSaved(), "progress", "dat"));
  EXPECT_FALSE(Load(calls));
  // Saving and loading each report it once.
  EXPECT_EQ(log.Count("No data folder for saved files"), 2);
  EXPECT_EQ(calls.saved + calls.loaded + calls.loadFailed, 0);
}

TEST_F(SaveLoadOperationTest, ASaveCutShortLeavesNothingBehindAfterTheNextAndTheModeIsKept) {
  ASSERT_TRUE(SaveLoadOperation::SaveData(kProgress, nullptr, "progress", "dat"));
  const fs::path file = data_ / "progress.dat";
  // The rename puts a new file in place of the old one, so the old permissions survive only if
  // they are carried over.
  fs::permissions(file, fs::perms(0644));
  // What a crash between the temporary file and the rename leaves, and a file of another name.
  std::ofstream(data_ / ".progress.dat.a1B2c3") << "half";
  std::ofstream(data_ / ".other.dat.a1B2c3") << "not ours";
  // This save has to remove the leftover of its own file name but keep the one that belongs to
  // other.dat.
  ASSERT_TRUE(SaveLoadOperation::SaveData(kProgress, nullptr, "progress", "dat"));
  std::vector<fs::path> files = FilesIn(data_);
  // Directory order is unspecified; sorted, the dot file comes first.
  std::sort(files.begin(), files.end());
  // The inner parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ(files, (std::vector<fs::path>{data_ / ".other.dat.a1B2c3", file}));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0644));
}

TEST_F(SaveLoadOperationTest, WithoutAFolderSetTheRunningApplicationsDataFolderIsUsed) {
  // A folder set explicitly would hide the application's, and SetUp has set one.
  SaveLoadOperation::SetDataFolder({});
  engine::Engine engine;
  engine::ApplicationOptions options;
  options.dataFolder = root_ / "app";
  engine::Application::Install(engine, options);
  Calls calls;
  ASSERT_TRUE(SaveLoadOperation::SaveData(kProgress, calls.OnSaved(), "progress", "dat"));
  EXPECT_TRUE(fs::exists(root_ / "app" / "progress.dat"));
  ASSERT_TRUE(Load(calls));
  EXPECT_EQ(calls.value, kProgress);
}

TEST_F(SaveLoadOperationTest, MissingFileCallsOnlyTheFailureCallback) {
  Calls calls;
  // Nothing saved yet is a normal outcome: the Status is a success and the failure callback tells
  // the caller to start without data.
  EXPECT_TRUE(Load(calls, "never-saved"));
  EXPECT_EQ(calls.loadFailed, 1);
  EXPECT_EQ(calls.loaded, 0);
}

TEST_F(SaveLoadOperationTest, DamagedFileIsAnErrorForTheCallerNotAMissingFile) {
  std::vector<std::uint8_t> valid = nlohmann::json::to_cbor(nlohmann::json(kProgress));
  // Loses the final byte, which belongs to the last number in the `unlocked` list.
  std::vector<std::uint8_t> truncated(valid.begin(), valid.end() - 1);
  std::vector<std::uint8_t> trailing = valid;
  // The object before this byte is complete and valid, so the load must also insist that the input
  // ends there.
  trailing.push_back(0x00);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not cbor", {0xff, 0xff, 0x1c}},
      {"truncated", truncated},
      {"trailing bytes", trailing},
      {"another shape", nlohmann::json::to_cbor(nlohmann::json("hello"))},
      {"a field of the wrong type", nlohmann::json::to_cbor(nlohmann::json{
                                        {"name", 3}, {"level", 1}, {"coins", 0}, {"unlocked", {}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(data_ / "progress.dat", c.bytes);
    Calls calls;
    const Status loaded = Load(calls);
    EXPECT_FALSE(loaded);
    // The error has to name the file, whichever stage failed: decoding the bytes or reading the
    // fields of Progress.
    EXPECT_NE(loaded.Error().find((data_ / "progress.dat").string()), std::string::npos) << loaded.Error();
    // Calling the failure callback here would make a damaged save look like one that was never
    // made.
    EXPECT_EQ(calls.loaded + calls.loadFailed, 0);
  }

  fs::remove(data_ / "progress.dat");
  // A folder under the file's name exists but cannot be read as a file, so it counts as an error
  // too. The file has to be removed first to free the name.
  fs::create_directory(data_ / "progress.dat");
  Calls calls;
  EXPECT_FALSE(Load(calls));
  EXPECT_EQ(calls.loaded + calls.loadFailed, 0);
}

// A file holding `stored`, loaded as a T: the error, or "" and the loaded value's text.
template <class T>
std::string LoadStored(const fs::path& folder, const nlohmann::json& stored, std::string& loadedText) {
  // Written directly, so the stored value can be of a type that saving a T would never give.
  WriteBytes(folder / "value.dat", nlohmann::json::to_cbor(stored));
  int loaded = 0;
  const Status status = SaveLoadOperation::LoadData<T>(nullptr, [&](T v) {
    ++loaded;
    // Dumped as text so that cases with different T can share one table.
    loadedText = nlohmann::json(v).dump();
  }, "value", "dat");
  // Success must come with exactly one value and an error with none. Otherwise a text is returned
  // that matches no expected result, so the case fails.
  if (status) return loaded == 1 ? "" : "loaded without a value";
  return loaded == 0 ? status.Error() : "refused after a callback";
}

TEST_F(SaveLoadOperationTest, AStoredNumberThatDoesNotFitTheTypeIsRefusedAsATypeMismatch) {
  // The low 32 bits of this number are just 5, so a plain narrowing to int would load a believable
  // 5 instead of failing. A double holds it exactly.
  const nlohmann::json twoPow40Plus5 = (std::int64_t{1} << 40) + 5;
  const nlohmann::json progress = nlohmann::json(kProgress);
  struct Case {
    const char* name;
    // Hides the type T of each LoadStored call. It takes the folder and the string that receives
    // the loaded value's text, and returns the error.
    std::function<std::string(const fs::path&, std::string&)> load;
    const char* refusal;  // nullptr: it fits and loads as `loads`
    const char* loads;
  };
  const Case cases[] = {
      {"2^40 + 5 as an int", [&](auto& f, auto& t) { return LoadStored<int>(f, twoPow40Plus5, t); },
       "type mismatch: 1099511627781 does not fit an int", nullptr},
      {"2.5 as an int", [&](auto& f, auto& t) { return LoadStored<int>(f, 2.5, t); },
       "type mismatch: 2.5 does not fit an int", nullptr},
      {"1e300 as an int", [&](auto& f, auto& t) { return LoadStored<int>(f, 1e300, t); }, "does not fit an int",
       nullptr},
      {"below the int range", [&](auto& f, auto& t) { return LoadStored<int>(f, -2147483649LL, t); },
       "does not fit an int", nullptr},
      {"-1 as unsigned", [&](auto& f, auto& t) { return LoadStored<unsigned>(f, -1, t); },
       "does not fit an unsigned 32-bit integer", nullptr},
      {"256 as a byte", [&](auto& f, auto& t) { return LoadStored<std::uint8_t>(f, 256, t); },
       "does not fit an unsigned 8-bit integer", nullptr},
      {"1e300 as a float", [&](auto& f, auto& t) { return LoadStored<float>(f, 1e300, t); },
       "does not fit a float", nullptr},
      {"in a list", [&](auto& f, auto& t) { return LoadStored<std::vector<int>>(f, {1, 2.5}, t); },
       "type mismatch at [1]: 2.5", nullptr},
      {"in a map", [&](auto& f, auto& t) { return LoadStored<std::map<std::string, int>>(f, {{"a", twoPow40Plus5}}, t); },
       "type mismatch at .a: 1099511627781", nullptr},
      {"in an object's field",
       [&](auto& f, auto& t) {
         // A valid object with one field changed, so the refusal can only come from `level` and
         // its path must appear in the message.
         nlohmann::json p = progress;
         p["level"] = twoPow40Plus5;
         return LoadStored<Progress>(f, p, t);
       },
       "type mismatch at .level: 1099511627781 does not fit an int", nullptr},
      {"a number as a bool", [&](auto& f, auto& t) { return LoadStored<bool>(f, 1, t); }, "type must be boolean",
       nullptr},
      {"a number as a string", [&](auto& f, auto& t) { return LoadStored<std::string>(f, 5, t); },
       "type must be string", nullptr},
      // What fits is read as it stands.
      {"the int range's ends", [&](auto& f, auto& t) { return LoadStored<std::vector<int>>(f, {2147483647, -2147483648LL}, t); },
       nullptr, "[2147483647,-2147483648]"},
      {"a whole float as an int", [&](auto& f, auto& t) { return LoadStored<int>(f, 7.0, t); }, nullptr, "7"},
      {"the largest unsigned 64-bit", [&](auto& f, auto& t) {
         // 2^64 - 1 lies above the signed 64-bit range, so reading it through a signed integer
         // would spoil it.
         return LoadStored<std::uint64_t>(f, std::numeric_limits<std::uint64_t>::max(), t);
       }, nullptr, "18446744073709551615"},
      {"2^40 + 5 as a double", [&](auto& f, auto& t) { return LoadStored<double>(f, twoPow40Plus5, t); }, nullptr,
       "1099511627781.0"},
      {"1e300 as a double", [&](auto& f, auto& t) { return LoadStored<double>(f, 1e300, t); }, nullptr, "1e+300"},
      {"an infinite float", [&](auto& f, auto& t) {
         // Infinity exists in float and is kept, unlike 1e300, which is finite but too large. JSON
         // has no text for infinity, so the dump shows null.
         return LoadStored<float>(f, std::numeric_limits<double>::infinity(), t);
       }, nullptr, "null"},
      {"a whole object", [&](auto& f, auto& t) { return LoadStored<Progress>(f, progress, t); }, nullptr,
       R"({"coins":1234.5,"level":7,"name":"Ada","unlocked":[1,2,5]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string loaded;
    const std::string error = c.load(data_, loaded);
    if (c.refusal == nullptr) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(loaded, c.loads);
    } else {
      // Two parts are checked: the wrapper that names the file, and the reason with the place
      // inside the object.
      EXPECT_NE(error.find("saved file " + (data_ / "value.dat").string() + " cannot be decoded"), std::string::npos)
          << error;
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
  }
}

TEST_F(SaveLoadOperationTest, InsideEditorFilesGoToTheirOwnSubfolder) {
  const fs::path assets = root_ / "Assets";
  // The flag stands for running inside the editor. The folder does not exist yet, which the checks
  // below rely on.
  SaveLoadOperation::SetDataFolder(assets, true);

  Calls before;
  EXPECT_TRUE(Load(before));  // loading creates no folder
  EXPECT_EQ(before.loadFailed, 1);
  // Has to be checked before the first save, which does create the folder.
  EXPECT_FALSE(fs::exists(assets));

  engine::LogCapture log;
  ASSERT_TRUE(SaveLoadOperation::SaveData(kProgress, nullptr, "progress", "dat"));
  // Saving creates both the assets folder and its subfolder, unlike the plain data folder, where a
  // missing one is an error.
  const fs::path file = assets / "_BinaryFormatedData" / "progress.dat";
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_TRUE(log.Contains("SavedFile : " + file.string()));

  Calls calls;
  // Loading must look in the same subfolder, although the caller passes only the name and the
  // extension.
  ASSERT_TRUE(Load(calls));
  EXPECT_EQ(calls.value, kProgress);
}

}  // namespace
}  // namespace com::orvane::core

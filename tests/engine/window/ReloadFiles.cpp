/*
 * Writes a small assets folder to disk for the reload tests and looks up what the running engine
 * made of it. The registrations give the JSON its type and field names, the folder object writes
 * the files, and the lookups go from the object Ring to its component and on to the asset's value.
 */
#include "ReloadFiles.h"

#include <fstream>

#include "engine/reflect/TypeRegistry.h"

namespace engine::test {

namespace fs = std::filesystem;

const RegisterAsset<ReloadNumber> kReloadNumber{"ReloadNumber", [](auto& t) { t.Field("Value", &ReloadNumber::Value); }};
const RegisterComponent<ReloadProbe> kReloadProbe{"ReloadProbe", [](auto& t) { t.Field("number", &ReloadProbe::number); }};

ReloadFolder::ReloadFolder(fs::path root) : root_(std::move(root)) {
  // Files left by an earlier run would otherwise still be there.
  fs::remove_all(root_);
  Write("scenes/Ring.json", R"({ "objects": [
  { "name": "Ring", "components": [ { "type": "ReloadProbe", "fields": { "number": "numbers/Power" } } ] }
] }
)");
  WriteNumber(3);
}

void ReloadFolder::WriteNumber(float value) const {
  // std::to_string writes six decimals, so 3 goes out as 3.000000.
  Write("numbers/Power.json", R"({ "type": "ReloadNumber", "fields": { "Value": )" + std::to_string(value) + " } }\n");
}

void ReloadFolder::Write(const fs::path& relative, const std::string& text) const {
  const fs::path file = root_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

ReloadProbe* FindProbe(Engine& engine) {
  SceneObject* ring = engine.FindObject("Ring");
  return ring ? ring->GetComponent<ReloadProbe>() : nullptr;
}

float ProbeValue(Engine& engine) {
  ReloadProbe* probe = FindProbe(engine);
  ReloadNumber* number = probe ? probe->number.Get() : nullptr;
  return number ? number->Value : -1.0f;
}

}  // namespace engine::test

#include "engine/reflect/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/log/Log.h"

namespace engine {

const FieldDesc* TypeInfo::FindField(std::string_view field) const {
  for (const FieldDesc& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

const MethodDesc* TypeInfo::FindMethod(std::string_view method) const {
  for (const MethodDesc& m : methods) {
    if (m.name == method) return &m;
  }
  return nullptr;
}

bool TypeInfo::HasReferences() const {
  for (const FieldDesc& f : fields) {
    if (f.remap) return true;
  }
  return false;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  const std::string name = info.name;
  if (byName_.count(name)) {
    Log::Error("Type registered twice: " + name);
  }
  nameOf_[info.type] = name;
  TypeInfo& slot = byName_[name];
  slot = std::move(info);
  return slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = nameOf_.find(type);
  return it == nameOf_.end() ? nullptr : Find(it->second);
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : byName_) out.push_back(&info);
  return out;
}

void TypeRegistry::RemapFields(std::type_index type, void* instance, const ReferenceMap& map) const {
  const TypeInfo* info = Find(type);
  if (!info) return;
  for (const FieldDesc& f : info->fields) {
    if (f.remap) f.remap(instance, map);
  }
}

void RemapRegisteredFields(std::type_index type, void* instance, const ReferenceMap& map) {
  TypeRegistry::Instance().RemapFields(type, instance, map);
}

std::string RegisteredTypeName(std::type_index type) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  return info ? info->name : std::string();
}

const TypeInfo* FindRegisteredType(std::type_index type) { return TypeRegistry::Instance().Find(type); }

std::string TypeLabel(std::type_index type) {
  if (const TypeInfo* info = FindRegisteredType(type)) return info->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::string JsonKindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unreadable value";
  }
}

void ReadRecordFields(const TypeInfo& info, void* instance, const nlohmann::json& value, LoadContext& ctx) {
  if (!value.is_object()) ThrowWrongKind(("a " + info.name + " record").c_str(), value);
  for (auto it = value.begin(); it != value.end(); ++it) {
    const FieldDesc* f = info.FindField(it.key());
    if (!f) throw LoadError("unknown field '" + it.key() + "' of " + info.name);
    try {
      f->read(instance, it.value(), ctx);
    } catch (const LoadError& e) {
      throw LoadError(it.key() + ": " + e.what());
    }
  }
}

nlohmann::json WriteRecordFields(const TypeInfo& info, const void* instance) {
  nlohmann::json out = nlohmann::json::object();
  for (const FieldDesc& f : info.fields) out[f.name] = f.write(instance);
  return out;
}

void RemapRecordFields(const TypeInfo& info, void* instance, const ReferenceMap& map) {
  for (const FieldDesc& f : info.fields) {
    if (f.remap) f.remap(instance, map);
  }
}

int ReadEnumValue(const TypeInfo& info, const nlohmann::json& value) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    for (const auto& [name, v] : info.enumValues) {
      if (name == s) return v;
    }
    throw LoadError("'" + s + "' is not a value of " + info.name);
  }
  if (value.is_number_integer()) {
    const int n = value.get<int>();
    for (const auto& [name, v] : info.enumValues) {
      if (v == n) return v;
    }
    throw LoadError(std::to_string(n) + " is not a value of " + info.name);
  }
  ThrowWrongKind(("a value name of " + info.name).c_str(), value);
}

nlohmann::json WriteEnumValue(const TypeInfo& info, int value) {
  for (const auto& [name, v] : info.enumValues) {
    if (v == value) return name;
  }
  return value;
}

void FieldCodec<Color>::Read(Color& out, const nlohmann::json& v, LoadContext&) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) throw LoadError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    auto channel = [&s](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) ThrowWrongKind("a colour", v);
      c[i] = v[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return;
  }
  ThrowWrongKind("a colour", v);
}

void FieldCodec<NodeRef>::Read(NodeRef& out, const nlohmann::json& v, LoadContext& ctx) {
  out = NodeRef();
  if (v.is_null()) return;
  NodeRef* field = &out;
  ctx.ResolveLater(v, [](SceneObject& o) -> HandleTarget* { return &o; }, "node",
                   [field](HandleTarget* t) { *field = NodeRef(&static_cast<SceneObject*>(t)->Node()); });
}

void ReadEventBindings(const nlohmann::json& v, LoadContext& ctx,
                       std::function<void(HandleTarget*, const MethodDesc&, const nlohmann::json*)> bind) {
  if (!v.is_array()) ThrowWrongKind("a list of event bindings", v);
  for (const nlohmann::json& entry : v) {
    if (!entry.is_object() || !entry.contains("target") || !entry.contains("component") || !entry.contains("method") ||
        !entry["component"].is_string() || !entry["method"].is_string())
      throw LoadError("an event binding needs \"target\", \"component\" and \"method\"");
    const std::string component = entry["component"].get<std::string>();
    const std::string method = entry["method"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(component);
    if (!type || type->kind != TypeKind::Component) throw LoadError("unknown component type '" + component + "'");
    const MethodDesc* m = type->FindMethod(method);
    if (!m) throw LoadError(component + " has no bindable method '" + method + "'");
    if (m->arity == 0 && entry.contains("arg")) throw LoadError(component + "." + method + " takes no argument");
    std::shared_ptr<nlohmann::json> arg;
    if (entry.contains("arg")) arg = std::make_shared<nlohmann::json>(entry["arg"]);
    const std::type_index wanted = type->type;
    ctx.ResolveLater(
        entry["target"],
        [wanted](SceneObject& o) -> HandleTarget* {
          for (const auto& c : o.Components()) {
            if (std::type_index(typeid(*c)) == wanted && !c->IsDestroyed()) return c.get();
          }
          return nullptr;
        },
        component, [bind, m, arg](HandleTarget* t) { bind(t, *m, arg.get()); });
  }
}

}  // namespace engine

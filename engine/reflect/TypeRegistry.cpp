/*
 * Holds the process-wide table of registered types and uses their field lists to read, write and
 * remap instances whose C++ type is known only at run time. Registration fills the table through
 * Add; later lookups go by name, or by C++ type through the name stored for it. Nested records
 * recurse: ReadRecordFields calls a field's codec, which for a record comes back through
 * codec::ReadRecord with the inner type's info. A LoadError thrown deep inside gains one path
 * segment at each record level on its way out.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/reflect/ClosestNames.h"

namespace engine {
namespace {

// __cxa_demangle returns a malloc'd buffer that the caller must free, or null on failure. In that
// case the raw type name is used, and freeing null does nothing.
std::string DemangledName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

}  // namespace

nlohmann::json FieldDesc::write(const void* instance) const {
  nlohmann::json out;
  // locate takes a mutable pointer because reading and remapping share it; the codec's write
  // receives the result as const, so the cast changes nothing in the instance.
  codec->write(locate(const_cast<void*>(instance)), out);
  return out;
}

// The first match in registration order wins. The pointer leads into the fields vector, so adding
// a field can invalidate it.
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

// Decided by field type, not by content: a field of a registered record type counts even if that
// record holds no reference, since the record codec always has a remap function.
bool TypeInfo::HasReferences() const {
  for (const FieldDesc& f : fields) {
    if (f.HasReferences()) return true;
  }
  return false;
}

TypeRegistry& TypeRegistry::Instance() {
  // Built on first call, so static registration objects in different source files can use it
  // whatever order they are initialised in.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  // Copied because info is moved from below while the name is still needed as a key.
  const std::string name = info.name;
  if (auto it = byName_.find(name); it != byName_.end()) {
    if (it->second.type != info.type) {
      // Every scene use of the name would silently change meaning with the link order: stop here,
      // before anything is loaded. Static registrations run before main, so this is the start.
      std::fprintf(stderr, "[error] Two types registered under the name \"%s\": %s and %s\n", name.c_str(),
                   DemangledName(it->second.type).c_str(), DemangledName(info.type).c_str());
      std::abort();
    }
    Log::Error("Type registered twice: " + name);
  }
  nameOf_[info.type] = name;
  TypeInfo& slot = byName_[name];
  // A repeated registration replaces the whole entry, earlier fields included. The returned
  // reference stays valid as more types are added, because map nodes do not move; TypeBuilder
  // relies on this to fill the entry after Add.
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

// Sorted by name, as byName_ is an ordered map.
std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : byName_) out.push_back(&info);
  return out;
}

void TypeRegistry::RemapFields(std::type_index type, void* instance, const ReferenceMap& map) const {
  const TypeInfo* info = Find(type);
  // An unregistered type is skipped silently here, whereas codec::RemapRecord throws for one.
  if (!info) return;
  for (const FieldDesc& f : info->fields) f.remap(instance, map);
}

std::string DidYouMeanType(std::string_view name, TypeKind kind) {
  std::vector<std::string> known;
  for (const TypeInfo* info : TypeRegistry::Instance().All()) {
    if (info->kind == kind) known.push_back(info->name);
  }
  return DidYouMean(name, known);
}

std::string DidYouMeanField(const TypeInfo& info, std::string_view field) {
  std::vector<std::string> known;
  for (const FieldDesc& f : info.fields) known.push_back(f.name);
  return DidYouMean(field, known);
}

std::string EnumValueList(const TypeInfo& info) {
  std::string out;
  for (const auto& [name, value] : info.enumValues) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

void RemapRegisteredFields(std::type_index type, void* instance, const ReferenceMap& map) {
  TypeRegistry::Instance().RemapFields(type, instance, map);
}

// Empty for an unregistered type, so callers can tell; TypeLabel falls back to the compiler's name
// instead.
std::string RegisteredTypeName(std::type_index type) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  return info ? info->name : std::string();
}

const TypeInfo* FindRegisteredType(std::type_index type) { return TypeRegistry::Instance().Find(type); }

std::string TypeLabel(std::type_index type) {
  if (const TypeInfo* info = FindRegisteredType(type)) return info->name;
  return DemangledName(type);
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

void ThrowWrongKind(const char* expected, const nlohmann::json& value) {
  throw LoadError(std::string("expected ") + expected + ", found " + JsonKindName(value));
}

// Driven by the keys in the file: a field the file leaves out keeps the value the instance already
// had. Fields read before a failure stay changed.
void ReadRecordFields(const TypeInfo& info, void* instance, const nlohmann::json& value, LoadContext& ctx) {
  if (!value.is_object()) ThrowWrongKind(("a " + info.name + " record").c_str(), value);
  for (auto it = value.begin(); it != value.end(); ++it) {
    const FieldDesc* f = info.FindField(it.key());
    if (!f) throw LoadError(info.name + " has no field \"" + it.key() + "\"" + DidYouMeanField(info, it.key()));
    try {
      f->read(instance, it.value(), ctx);
    } catch (const LoadError& e) {
      // For a bad "hi" inside a record field "range", the inner call adds ".hi" and the outer one
      // makes it ".range.hi"; the message then starts "range.hi: ".
      throw e.Within("." + it.key());
    }
  }
}

nlohmann::json WriteRecordFields(const TypeInfo& info, const void* instance) {
  // Starts as an object so that a record without fields is written as {} and not null.
  nlohmann::json out = nlohmann::json::object();
  for (const FieldDesc& f : info.fields) out[f.name] = f.write(instance);
  return out;
}

void RemapRecordFields(const TypeInfo& info, void* instance, const ReferenceMap& map) {
  for (const FieldDesc& f : info.fields) f.remap(instance, map);
}

int ReadEnumValue(const TypeInfo& info, const nlohmann::json& value) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    for (const auto& [name, v] : info.enumValues) {
      if (name == s) return v;
    }
    std::vector<std::string> names;
    for (const auto& value : info.enumValues) names.push_back(value.first);
    throw LoadError("\"" + s + "\" is not a value of " + info.name + DidYouMean(s, names) + "; its values are " +
                    EnumValueList(info));
  }
  // True for signed and unsigned integers but not for floats, so 2 is looked up among the values
  // while 2.0 ends in the wrong-kind error.
  if (value.is_number_integer()) {
    const int n = value.get<int>();
    for (const auto& [name, v] : info.enumValues) {
      if (v == n) return v;
    }
    throw LoadError(std::to_string(n) + " is not a value of " + info.name + "; its values are " + EnumValueList(info));
  }
  ThrowWrongKind(("a value name of " + info.name).c_str(), value);
}

// When several names share a value, the first one registered is written. A value without a name is
// written as its number.
nlohmann::json WriteEnumValue(const TypeInfo& info, int value) {
  for (const auto& [name, v] : info.enumValues) {
    if (v == value) return name;
  }
  return value;
}

namespace codec {
namespace {

// Looked up when a value is handled, not when the field is registered, so a record or enum may
// register after the type that contains it.
const TypeInfo& RegisteredInfo(std::type_index type) {
  const TypeInfo* info = FindRegisteredType(type);
  if (!info) throw LoadError("field type is not registered: " + TypeLabel(type));
  return *info;
}

}  // namespace

void ReadRecord(std::type_index type, void* out, const nlohmann::json& value, LoadContext& ctx) {
  ReadRecordFields(RegisteredInfo(type), out, value, ctx);
}

void WriteRecord(std::type_index type, const void* in, nlohmann::json& out) {
  out = WriteRecordFields(RegisteredInfo(type), in);
}

void RemapRecord(std::type_index type, void* value, const ReferenceMap& map) {
  RemapRecordFields(RegisteredInfo(type), value, map);
}

int ReadEnum(std::type_index type, const nlohmann::json& value) { return ReadEnumValue(RegisteredInfo(type), value); }

void WriteEnum(std::type_index type, int value, nlohmann::json& out) {
  out = WriteEnumValue(RegisteredInfo(type), value);
}

}  // namespace codec

}  // namespace engine

#pragma once
// The types that scene and asset files can name: components, data assets, plain records and enums,
// each with its editor fields and (components) bindable methods. Every type registers itself once,
// beside its class, with a static registration object:
//
//   const engine::RegisterComponent<Gameplay> kGameplayType{"Gameplay", [](auto& t) {
//     t.Field("isGameRunning", &Gameplay::isGameRunning);
//     t.Method("StartGame", &Gameplay::StartGame);
//   }};
//
// The layers build as object libraries, so these registrations are never dropped by the linker.
// This header needs no JSON library: each field's value goes through its type's codec table
// (ValueCodec.h), compiled once with the JSON codecs.

#include <any>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/callback/Callback.h"
#include "engine/reflect/FieldTypeName.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

class Component;
class DataAsset;
class LoadContext;
class ReferenceMap;

enum class TypeKind { Component, Asset, Record, Enum };

struct FieldDesc {
  std::string name;
  // One line for the type reference; empty when the registration gives none.
  std::string description;
  // The value kind as the type reference names it.
  std::string (*typeName)() = nullptr;
  // How the field's value is read and written.
  const ValueCodec* codec = nullptr;
  // The field inside an instance of the registered type.
  std::function<void*(void* instance)> locate;

  // Reads a file value into the field of `instance`; throws LoadError on a value of the wrong kind.
  void read(void* instance, const nlohmann::json& value, LoadContext& ctx) const {
    codec->read(locate(instance), value, ctx);
  }
  // Writes the field as a file value (references as null); used by tools and tests.
  nlohmann::json write(const void* instance) const;
  // Whether the field holds references that a cloned tree points at its copies.
  bool HasReferences() const { return codec->remap != nullptr; }
  // Points references inside the field at their copies; nothing when the field holds none.
  void remap(void* instance, const ReferenceMap& map) const {
    if (codec->remap) codec->remap(locate(instance), map);
  }
};

struct MethodDesc {
  std::string name;
  int arity = 0;
  std::type_index argType = typeid(void);
  // A callback for an event list without argument. A method with one parameter takes it from
  // `fixedArg` (the file's value); a missing or wrong argument is a LoadError.
  std::function<Callback<>(HandleTarget* target, const nlohmann::json* fixedArg, LoadContext& ctx)> bindPlain;
  // Methods with one parameter: a Callback<Arg> (Arg without const or reference, the type of
  // argType) that takes the event's argument, in a std::any.
  std::function<std::any(HandleTarget* target)> bindEventArg;
};

struct TypeInfo {
  std::string name;
  TypeKind kind = TypeKind::Record;
  std::type_index type = typeid(void);
  std::vector<FieldDesc> fields;
  std::vector<MethodDesc> methods;
  std::function<std::unique_ptr<Component>()> makeComponent;
  std::function<std::unique_ptr<DataAsset>()> makeAsset;
  std::vector<std::pair<std::string, int>> enumValues;
  // A default-constructed instance, for the defaults the type reference shows; empty for enums and
  // types without a default constructor.
  std::function<std::shared_ptr<void>()> makeDefault;

  const FieldDesc* FindField(std::string_view field) const;
  const MethodDesc* FindMethod(std::string_view method) const;
  bool HasReferences() const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  TypeInfo& Add(TypeInfo info);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

  // Remaps every reference field of a registered instance (cloning).
  void RemapFields(std::type_index type, void* instance, const ReferenceMap& map) const;

 private:
  std::map<std::string, TypeInfo, std::less<>> byName_;
  std::map<std::type_index, std::string> nameOf_;
};

// " (did you mean \"A\"?)" naming the registered types of `kind` nearest to `name`, the fields of
// `info` nearest to `field`; empty when none is near.
std::string DidYouMeanType(std::string_view name, TypeKind kind);
std::string DidYouMeanField(const TypeInfo& info, std::string_view field);
// "A, B, C": the value names of an enum, for messages.
std::string EnumValueList(const TypeInfo& info);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& Field(const char* name, F T::*member, const char* description = nullptr) {
    FieldDesc d;
    d.name = name;
    if (description) d.description = description;
    d.typeName = &FieldTypeName<F>::Get;
    d.codec = &CodecOf<F>::Get();
    d.locate = [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); };
    info_.fields.push_back(std::move(d));
    return *this;
  }

  // The fields of a registered base class.
  template <class Base>
  TypeBuilder& Inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    const TypeInfo* base = TypeRegistry::Instance().Find(typeid(Base));
    if (base) {
      for (const FieldDesc& f : base->fields) {
        FieldDesc d = f;
        d.locate = [locate = f.locate](void* obj) { return locate(static_cast<Base*>(static_cast<T*>(obj))); };
        info_.fields.push_back(std::move(d));
      }
      for (const MethodDesc& m : base->methods) info_.methods.push_back(m);
    }
    return *this;
  }

  template <class... A>
  TypeBuilder& Method(const char* name, void (T::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "bindable methods take no argument or one");
    MethodDesc d;
    d.name = name;
    d.arity = static_cast<int>(sizeof...(A));
    if constexpr (sizeof...(A) == 0) {
      d.bindPlain = [method](HandleTarget* target, const nlohmann::json*, LoadContext&) {
        return Callback<>::Bind(static_cast<T*>(target), method);
      };
    } else {
      using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
      d.argType = typeid(Arg);
      d.bindPlain = [method, name](HandleTarget* target, const nlohmann::json* fixed, LoadContext& ctx) {
        if (!fixed) throw LoadError(std::string("method ") + name + " needs an argument");
        // On the heap: a reference inside the argument may be filled in after this returns.
        auto value = std::make_shared<Arg>();
        CodecOf<Arg>::Get().read(value.get(), *fixed, ctx);
        Ref<T> ref(static_cast<T*>(target));
        return Callback<>::FromCallable([ref, method, value] {
          if (T* t = ref.Get()) (t->*method)(*value);
        }, target);
      };
      // Takes the argument by value, so lists of `const Arg&` and of `Arg` both fit.
      d.bindEventArg = [method](HandleTarget* target) {
        Ref<T> ref(static_cast<T*>(target));
        return std::any(Callback<Arg>::FromCallable([ref, method](Arg a) {
          if (T* t = ref.Get()) (t->*method)(a);
        }, target));
      };
    }
    info_.methods.push_back(std::move(d));
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {
// Adds a type with its kind and maker, then lets `describe` name its fields and methods.
template <class T, class Describe>
void RegisterType(const char* name, TypeKind kind, TypeInfo info, Describe& describe) {
  info.name = name;
  info.kind = kind;
  info.type = typeid(T);
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.makeDefault = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
  }
  TypeBuilder<T> builder(TypeRegistry::Instance().Add(std::move(info)));
  describe(builder);
}
}  // namespace detail

template <class T>
struct RegisterComponent {
  template <class Describe>
  RegisterComponent(const char* name, Describe describe) {
    TypeInfo info;
    info.makeComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    detail::RegisterType<T>(name, TypeKind::Component, std::move(info), describe);
  }
};

template <class T>
struct RegisterAsset {
  template <class Describe>
  RegisterAsset(const char* name, Describe describe) {
    TypeInfo info;
    info.makeAsset = [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); };
    detail::RegisterType<T>(name, TypeKind::Asset, std::move(info), describe);
  }
};

// A plain record read field by field (a struct inside a component).
template <class T>
struct RegisterRecord {
  template <class Describe>
  RegisterRecord(const char* name, Describe describe) {
    detail::RegisterType<T>(name, TypeKind::Record, TypeInfo{}, describe);
  }
};

// An enumeration read by name (or by number).
template <class E>
struct RegisterEnum {
  RegisterEnum(const char* name, std::initializer_list<std::pair<const char*, E>> values) {
    TypeInfo info;
    info.name = name;
    info.kind = TypeKind::Enum;
    info.type = typeid(E);
    for (const auto& [n, v] : values) info.enumValues.emplace_back(n, static_cast<int>(v));
    TypeRegistry::Instance().Add(std::move(info));
  }
};

}  // namespace engine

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

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/callback/Callback.h"

namespace engine {

class Component;
class DataAsset;
class LoadContext;
class ReferenceMap;

enum class TypeKind { Component, Asset, Record, Enum };

struct FieldDesc {
  std::string name;
  // Reads a file value into the field of `instance`; throws LoadError on a value of the wrong kind.
  std::function<void(void* instance, const nlohmann::json& value, LoadContext& ctx)> read;
  // Writes the field as a file value (references as null); used by tools and tests.
  std::function<nlohmann::json(const void* instance)> write;
  // Points references inside a cloned tree at their copies; null when the field holds none.
  std::function<void(void* instance, const ReferenceMap& map)> remap;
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

}  // namespace engine

#include "engine/reflect/FieldCodec.h"

namespace engine {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& Field(const char* name, F T::*member) {
    FieldDesc d;
    d.name = name;
    d.read = [member](void* obj, const nlohmann::json& v, LoadContext& ctx) {
      FieldCodec<F>::Read(static_cast<T*>(obj)->*member, v, ctx);
    };
    d.write = [member](const void* obj) { return FieldCodec<F>::Write(static_cast<const T*>(obj)->*member); };
    if constexpr (FieldCodec<F>::kHasReferences) {
      d.remap = [member](void* obj, const ReferenceMap& map) {
        FieldCodec<F>::Remap(static_cast<T*>(obj)->*member, map);
      };
    }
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
        auto read = f.read;
        auto write = f.write;
        auto remap = f.remap;
        d.read = [read](void* obj, const nlohmann::json& v, LoadContext& ctx) {
          read(static_cast<Base*>(static_cast<T*>(obj)), v, ctx);
        };
        d.write = [write](const void* obj) { return write(static_cast<const Base*>(static_cast<const T*>(obj))); };
        if (remap) {
          d.remap = [remap](void* obj, const ReferenceMap& m) { remap(static_cast<Base*>(static_cast<T*>(obj)), m); };
        }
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
        FieldCodec<Arg>::Read(*value, *fixed, ctx);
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

#pragma once
// How a field's value is read from and written to a scene or asset file, behind a table of plain
// functions so that registering a field needs no JSON library. CodecOf<T>::Get() is T's table.
// The leaf values (bool, numbers, strings, vectors, rotations, colours, curves, gradients, node
// references) have their tables compiled once with the JSON codecs (FieldCodec.h, FieldCodec.cpp);
// lists, references, registered records and enums, and event lists are assembled here from
// functions compiled there. A new leaf value kind declares its CodecOf<T> specialisation beside the
// type (so every user sees it) and defines Get() in a file that includes FieldCodec.h.
// The field value types themselves are included, as registrations use them.

#include <any>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/callback/Callback.h"
#include "engine/callback/EventList.h"
#include "engine/curve/Curve.h"
#include "engine/curve/Gradient.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/object/ReferenceMap.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/LoadError.h"

namespace engine {

class SceneObject;
struct MethodDesc;
struct TypeInfo;

struct ValueCodec {
  // Reads a file value into *out; throws LoadError on a value of the wrong kind.
  void (*read)(void* out, const nlohmann::json& value, LoadContext& ctx);
  // Writes *in as a file value (references to scene objects as null); used by tools and tests.
  void (*write)(const void* in, nlohmann::json& out);
  // Points references inside *value at their copies in a cloned tree; null when the type holds none.
  void (*remap)(void* value, const ReferenceMap& map);
};

// Registered records and enums (below); every other value kind has a specialisation.
template <class T, class Enable = void>
struct CodecOf;

template <>
struct CodecOf<bool> {
  static const ValueCodec& Get();
};
template <>
struct CodecOf<std::string> {
  static const ValueCodec& Get();
};
template <>
struct CodecOf<Vec2> {
  static const ValueCodec& Get();
};
template <>
struct CodecOf<Vec2Int> {
  static const ValueCodec& Get();
};
template <>
struct CodecOf<Vec3> {
  static const ValueCodec& Get();
};
template <>
struct CodecOf<Quat> {
  static const ValueCodec& Get();
};
template <>
struct CodecOf<Color> {
  static const ValueCodec& Get();
};
template <>
struct CodecOf<Curve> {
  static const ValueCodec& Get();
};
template <>
struct CodecOf<Gradient> {
  static const ValueCodec& Get();
};
template <>
struct CodecOf<NodeRef> {
  static const ValueCodec& Get();
};

// Compiled for every standard integer and floating-point type in FieldCodec.cpp.
template <class T>
const ValueCodec& IntegerCodec();
template <class T>
const ValueCodec& FloatCodec();

template <class T>
struct CodecOf<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const ValueCodec& Get() { return IntegerCodec<T>(); }
};
template <class T>
struct CodecOf<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const ValueCodec& Get() { return FloatCodec<T>(); }
};

// Compiled with the registry (TypeRegistry.cpp).
const TypeInfo* FindRegisteredType(std::type_index type);
// A readable label of a type for messages: its registered name, else the compiler's.
std::string TypeLabel(std::type_index type);
template <class T>
std::string TypeLabel() {
  return TypeLabel(typeid(T));
}
std::string JsonKindName(const nlohmann::json& value);
// "expected <expected>, found <the value's kind>".
[[noreturn]] void ThrowWrongKind(const char* expected, const nlohmann::json& value);
void ReadRecordFields(const TypeInfo& info, void* instance, const nlohmann::json& value, LoadContext& ctx);
nlohmann::json WriteRecordFields(const TypeInfo& info, const void* instance);
void RemapRecordFields(const TypeInfo& info, void* instance, const ReferenceMap& map);
int ReadEnumValue(const TypeInfo& info, const nlohmann::json& value);
nlohmann::json WriteEnumValue(const TypeInfo& info, int value);

// An event list: [{"target": <reference>, "component": "Type", "method": "Name", "arg": <value>}].
// `check` runs as each entry is read (a method that does not fit the list); `bind` once its target
// is known.
void ReadEventBindings(const nlohmann::json& v, LoadContext& ctx,
                       const std::function<void(const MethodDesc& method, const nlohmann::json* arg)>& check,
                       std::function<void(HandleTarget* target, const MethodDesc& method,
                                          const nlohmann::json* arg)> bind);
// Throws when a method cannot be bound to a list whose event carries `eventArg` (void: nothing):
// a method with a parameter takes the fixed argument, else the event's own of the same type.
void CheckEventMethod(const MethodDesc& method, const nlohmann::json* arg, std::type_index eventArg);
// Whether a method with one parameter takes an argument of this type.
bool MethodTakes(const MethodDesc& method, std::type_index type);
Callback<> BindPlainMethod(const MethodDesc& method, HandleTarget* target, const nlohmann::json* arg,
                           LoadContext& ctx);
std::any BindEventArgMethod(const MethodDesc& method, HandleTarget* target);

namespace codec {
// The pieces the generic codecs below are made of, compiled with the JSON codecs.
bool IsNull(const nlohmann::json& value);
void WriteNull(nlohmann::json& out);
void WriteEmptyList(nlohmann::json& out);
void WriteText(const std::string& text, nlohmann::json& out);

void ReadRecord(std::type_index type, void* out, const nlohmann::json& value, LoadContext& ctx);
void WriteRecord(std::type_index type, const void* in, nlohmann::json& out);
void RemapRecord(std::type_index type, void* value, const ReferenceMap& map);
int ReadEnum(std::type_index type, const nlohmann::json& value);
void WriteEnum(std::type_index type, int value, nlohmann::json& out);

// A std::vector seen through its element's codec.
struct ListAccess {
  std::size_t (*size)(const void* list);
  // Empties the list, then gives it n default elements.
  void (*reset)(void* list, std::size_t n);
  void* (*at)(void* list, std::size_t i);
  const ValueCodec& (*element)();
};
void ReadList(void* out, const nlohmann::json& value, LoadContext& ctx, const ListAccess& list);
void WriteList(const void* in, nlohmann::json& out, const ListAccess& list);
void RemapList(void* value, const ReferenceMap& map, const ListAccess& list);
}  // namespace codec

template <class T, class Enable>
struct CodecOf {
  static const ValueCodec& Get() {
    if constexpr (std::is_enum_v<T>) {
      static constexpr ValueCodec kCodec{
          [](void* out, const nlohmann::json& v, LoadContext&) {
            *static_cast<T*>(out) = static_cast<T>(codec::ReadEnum(typeid(T), v));
          },
          [](const void* in, nlohmann::json& out) {
            codec::WriteEnum(typeid(T), static_cast<int>(*static_cast<const T*>(in)), out);
          },
          nullptr};
      return kCodec;
    } else {
      static constexpr ValueCodec kCodec{
          [](void* out, const nlohmann::json& v, LoadContext& ctx) { codec::ReadRecord(typeid(T), out, v, ctx); },
          [](const void* in, nlohmann::json& out) { codec::WriteRecord(typeid(T), in, out); },
          [](void* value, const ReferenceMap& map) { codec::RemapRecord(typeid(T), value, map); }};
      return kCodec;
    }
  }
};

template <class T>
struct CodecOf<std::vector<T>> {
  static const ValueCodec& Get() {
    static const ValueCodec kCodec{&Read, &Write, CodecOf<T>::Get().remap ? &Remap : nullptr};
    return kCodec;
  }

 private:
  using List = std::vector<T>;
  static const codec::ListAccess& Access() {
    static constexpr codec::ListAccess kAccess{
        [](const void* list) { return static_cast<const List*>(list)->size(); },
        [](void* list, std::size_t n) {
          List& l = *static_cast<List*>(list);
          l.clear();
          l.resize(n);
        },
        [](void* list, std::size_t i) -> void* { return &(*static_cast<List*>(list))[i]; }, &CodecOf<T>::Get};
    return kAccess;
  }
  static void Read(void* out, const nlohmann::json& v, LoadContext& ctx) { codec::ReadList(out, v, ctx, Access()); }
  static void Write(const void* in, nlohmann::json& out) { codec::WriteList(in, out, Access()); }
  static void Remap(void* value, const ReferenceMap& map) { codec::RemapList(value, map, Access()); }
};

// References to objects, components of a type, and data assets. null is an empty reference.
template <class T>
struct CodecOf<Ref<T>> {
  static constexpr bool kAsset = std::is_base_of_v<DataAsset, T>;

  static const ValueCodec& Get() {
    static constexpr ValueCodec kCodec{&Read, &Write, kAsset ? nullptr : &Remap};
    return kCodec;
  }

 private:
  static void Read(void* out, const nlohmann::json& v, LoadContext& ctx) {
    Ref<T>& ref = *static_cast<Ref<T>*>(out);
    ref.Reset();
    if (codec::IsNull(v)) return;
    if constexpr (kAsset) {
      DataAsset* asset = ctx.ResolveAsset(v, typeid(T));
      T* typed = dynamic_cast<T*>(asset);
      if (asset && !typed)
        throw LoadError("asset \"" + asset->AssetName() + "\" is a " + TypeLabel(typeid(*asset)) + ", not a " +
                        TypeLabel<T>());
      ref = typed;
    } else {
      Ref<T>* field = &ref;
      ReferenceWanted wanted;
      if constexpr (std::is_same_v<T, SceneObject>) {
        wanted.what = "object";
      } else {
        // Types register before main, so the label never changes once asked for.
        static const std::string label = TypeLabel<T>();
        wanted.what = label;
        wanted.fromComponent = [](Component& c) -> HandleTarget* { return dynamic_cast<T*>(&c); };
      }
      ctx.ResolveReference(v, wanted, [field](HandleTarget* t) { *field = static_cast<T*>(t); });
    }
  }
  static void Write(const void* in, nlohmann::json& out) {
    if constexpr (kAsset) {
      if (const T* t = static_cast<const Ref<T>*>(in)->Get()) {
        codec::WriteText(t->AssetName(), out);
        return;
      }
    }
    codec::WriteNull(out);
  }
  static void Remap(void* value, const ReferenceMap& map) {
    if constexpr (!kAsset) map.Remap(*static_cast<Ref<T>*>(value));
  }
};

template <class... A>
struct CodecOf<EventList<A...>> {
  static const ValueCodec& Get() {
    static constexpr ValueCodec kCodec{&Read, [](const void*, nlohmann::json& out) { codec::WriteEmptyList(out); },
                                       nullptr};
    return kCodec;
  }

 private:
  static void Read(void* out, const nlohmann::json& v, LoadContext& ctx) {
    EventList<A...>* list = static_cast<EventList<A...>*>(out);
    ReadEventBindings(
        v, ctx,
        [](const MethodDesc& m, const nlohmann::json* arg) {
          if constexpr (sizeof...(A) == 0) {
            CheckEventMethod(m, arg, typeid(void));
          } else {
            CheckEventMethod(m, arg, typeid(std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>));
          }
        },
        [list, &ctx](HandleTarget* target, const MethodDesc& m, const nlohmann::json* arg) {
          if constexpr (sizeof...(A) == 0) {
            list->AddListener(BindPlainMethod(m, target, arg, ctx));
          } else {
            using E = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
            if (!arg && MethodTakes(m, typeid(E))) {
              Callback<E> pass = std::any_cast<Callback<E>>(BindEventArgMethod(m, target));
              list->AddListener(Callback<A...>::FromCallable([pass](A... a) { pass(a...); }, target));
            } else {
              Callback<> plain = BindPlainMethod(m, target, arg, ctx);
              list->AddListener(Callback<A...>::FromCallable([plain](A...) { plain(); }, target));
            }
          }
        });
  }
};

}  // namespace engine

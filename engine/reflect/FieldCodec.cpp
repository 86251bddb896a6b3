/*
 * Reads lists, colours, curves, gradients, node references and event bindings from JSON, writes
 * lists, curves and gradients back, and exports the codec tables for the leaf kinds. The tables
 * work on untyped pointers, so a list is walked here without knowing its element type. Failures
 * travel as LoadError, and nested readers add their index or member on the way out. Node
 * references and event targets go to the LoadContext with a callback that stores or binds the
 * result, so whatever a callback points to must stay in place until it has run.
 */
#include "engine/reflect/FieldCodec.h"

#include <memory>
#include <string>

#include "engine/reflect/ClosestNames.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Goes through the float codec rather than detail::ReadComponent, so "inf" and "-inf" are accepted
// here, as a stepped tangent needs.
float ReadNumber(const nlohmann::json& v, LoadContext& ctx) {
  float f = 0.0f;
  FieldCodec<float>::Read(f, v, ctx);
  return f;
}

// Makes a misspelt member an error instead of a silently ignored one. Members that are absent
// pass, so required ones have to be checked by the caller.
void RequireOnlyMembers(const nlohmann::json& v, std::initializer_list<const char*> allowed, const char* what) {
  for (auto it = v.begin(); it != v.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) throw LoadError(std::string(what) + " has no member \"" + it.key() + "\"");
  }
}

}  // namespace

const ValueCodec& CodecOf<bool>::Get() { return LeafCodec<bool>::Get(); }
const ValueCodec& CodecOf<std::string>::Get() { return LeafCodec<std::string>::Get(); }
const ValueCodec& CodecOf<Vec2>::Get() { return LeafCodec<Vec2>::Get(); }
const ValueCodec& CodecOf<Vec2Int>::Get() { return LeafCodec<Vec2Int>::Get(); }
const ValueCodec& CodecOf<Vec3>::Get() { return LeafCodec<Vec3>::Get(); }
const ValueCodec& CodecOf<Quat>::Get() { return LeafCodec<Quat>::Get(); }
const ValueCodec& CodecOf<Color>::Get() { return LeafCodec<Color>::Get(); }
const ValueCodec& CodecOf<Curve>::Get() { return LeafCodec<Curve>::Get(); }
const ValueCodec& CodecOf<Gradient>::Get() { return LeafCodec<Gradient>::Get(); }
const ValueCodec& CodecOf<NodeRef>::Get() { return LeafCodec<NodeRef>::Get(); }

// The body exists only in this source file, so each usable type needs an explicit instantiation
// below; another integer type would compile elsewhere but fail to link.
template <class T>
const ValueCodec& IntegerCodec() {
  return LeafCodec<T>::Get();
}
template const ValueCodec& IntegerCodec<char>();
template const ValueCodec& IntegerCodec<signed char>();
template const ValueCodec& IntegerCodec<unsigned char>();
template const ValueCodec& IntegerCodec<short>();
template const ValueCodec& IntegerCodec<unsigned short>();
template const ValueCodec& IntegerCodec<int>();
template const ValueCodec& IntegerCodec<unsigned>();
template const ValueCodec& IntegerCodec<long>();
template const ValueCodec& IntegerCodec<unsigned long>();
template const ValueCodec& IntegerCodec<long long>();
template const ValueCodec& IntegerCodec<unsigned long long>();

template <class T>
const ValueCodec& FloatCodec() {
  return LeafCodec<T>::Get();
}
template const ValueCodec& FloatCodec<float>();
template const ValueCodec& FloatCodec<double>();
template const ValueCodec& FloatCodec<long double>();

namespace codec {

bool IsNull(const nlohmann::json& value) { return value.is_null(); }
void WriteNull(nlohmann::json& out) { out = nullptr; }
void WriteEmptyList(nlohmann::json& out) { out = nlohmann::json::array(); }
void WriteText(const std::string& text, nlohmann::json& out) { out = text; }

// The list gets its full size before any element is read and must not grow afterwards: a NodeRef
// element hands its own address to a callback, and moving the elements would leave that address
// dangling. If an element fails, the ones before it have already been read into the list.
void ReadList(void* out, const nlohmann::json& v, LoadContext& ctx, const ListAccess& list) {
  if (!v.is_array()) ThrowWrongKind("a list", v);
  list.reset(out, v.size());
  const ValueCodec& element = list.element();
  for (size_t i = 0; i < v.size(); ++i) {
    try {
      element.read(list.at(out, i), v[i], ctx);
    } catch (const LoadError& e) {
      throw e.Within("[" + std::to_string(i) + "]");
    }
  }
}

void WriteList(const void* in, nlohmann::json& out, const ListAccess& list) {
  const ValueCodec& element = list.element();
  void* items = const_cast<void*>(in);  // only read: the accessor has no const form
  out = nlohmann::json::array();
  for (size_t i = 0, n = list.size(in); i < n; ++i) {
    nlohmann::json e;
    element.write(list.at(items, i), e);
    out.push_back(std::move(e));
  }
}

void RemapList(void* value, const ReferenceMap& map, const ListAccess& list) {
  const ValueCodec& element = list.element();
  // A null remap means the element kind holds no references (LeafCodec sets it so), which spares
  // walking the whole list.
  if (!element.remap) return;
  for (size_t i = 0, n = list.size(value); i < n; ++i) element.remap(list.at(value, i), map);
}

}  // namespace codec

void FieldCodec<Color>::Read(Color& out, const nlohmann::json& v, LoadContext&) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // The size test comes first, so s[0] is not reached for an empty string. Checking the digits
    // here also keeps std::stoi from throwing its own exception types, which the LoadError
    // handlers would not catch.
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) throw LoadError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    // Two hex digits from position i, scaled to 0..1: "#FF8000" gives 255/255 = 1, 128/255 = about
    // 0.502 and 0, with alpha 1 because there are only 7 characters.
    auto channel = [&s](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  if (v.is_array()) {
    if (v.size() != 3 && v.size() != 4) detail::ThrowCount("a colour [r, g, b] or [r, g, b, a]", "3 or 4 numbers", v);
    // Alpha is preset to 1 and stays so when only three numbers are given. The numbers are not
    // clamped to 0..1.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        c[i] = detail::ReadComponent(v[i]);
      } catch (const LoadError& e) {
        throw e.Within("[" + std::to_string(i) + "]");
      }
    }
    out = {c[0], c[1], c[2], c[3]};
    return;
  }
  ThrowWrongKind("a colour", v);
}

void FieldCodec<NodeRef>::Read(NodeRef& out, const nlohmann::json& v, LoadContext& ctx) {
  // Cleared first, so a null in the file leaves the reference empty whatever the field held
  // before.
  out = NodeRef();
  if (v.is_null()) return;
  // The callback writes through this address, so the owner of the field must neither move nor die
  // before the reference is resolved.
  NodeRef* field = &out;
  ctx.ResolveReference(v, ReferenceWanted{"node", {}},
                   [field](HandleTarget* t) { *field = NodeRef(&static_cast<SceneObject*>(t)->Node()); });
}

static CurveKey ReadCurveKey(const nlohmann::json& k, LoadContext& ctx) {
  CurveKey key;
  // Three numbers are refused because a lone tangent would not say which side it belongs to.
  if (k.is_array() && k.size() != 2 && k.size() != 4)
    detail::ThrowCount("a key [time, value] or [time, value, inTangent, outTangent]", "2 or 4 numbers", k);
  if (k.is_array()) {
    key.time = ReadNumber(k[0], ctx);
    key.value = ReadNumber(k[1], ctx);
    if (k.size() == 4) {
      key.inTangent = ReadNumber(k[2], ctx);
      key.outTangent = ReadNumber(k[3], ctx);
    }
    return key;
  }
  if (k.is_object()) {
    RequireOnlyMembers(k, {"time", "value", "inTangent", "outTangent"}, "a curve key");
    if (!k.contains("time") || !k.contains("value")) throw LoadError("a curve key needs \"time\" and \"value\"");
    // Parallel to names below: both must keep the same order, or values land in the wrong field.
    float* slots[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    const char* names[] = {"time", "value", "inTangent", "outTangent"};
    for (size_t i = 0; i < 4; ++i) {
      // An absent tangent keeps the default that CurveKey gives it.
      if (auto it = k.find(names[i]); it != k.end()) {
        try {
          *slots[i] = ReadNumber(*it, ctx);
        } catch (const LoadError& e) {
          throw e.Within(std::string(".") + names[i]);
        }
      }
    }
    return key;
  }
  ThrowWrongKind("a key [time, value] or [time, value, inTangent, outTangent]", k);
}

void FieldCodec<Curve>::Read(Curve& out, const nlohmann::json& v, LoadContext& ctx) {
  // {"keys": [...]}, or the list of keys alone.
  const nlohmann::json* list = &v;
  // Keeps error paths true to the form in the file: the third key is ".keys[2]" inside an object
  // but "[2]" in a bare list.
  std::string prefix;
  if (v.is_object()) {
    RequireOnlyMembers(v, {"keys"}, "a curve");
    // Static because `list` points at it after this block ends. A curve object without "keys" thus
    // reads as one with no keys.
    static const nlohmann::json kNoKeys = nlohmann::json::array();
    auto it = v.find("keys");
    list = it == v.end() ? &kNoKeys : &*it;
    prefix = ".keys";
  } else if (!v.is_array()) {
    ThrowWrongKind("a curve {\"keys\": [...]}", v);
  }
  if (!list->is_array()) ThrowWrongKind("a list of keys", *list);
  // Collected apart from `out`, so a bad key leaves the curve as it was.
  std::vector<CurveKey> keys;
  keys.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    try {
      keys.push_back(ReadCurveKey((*list)[i], ctx));
    } catch (const LoadError& e) {
      throw e.Within(prefix + "[" + std::to_string(i) + "]");
    }
  }
  out.SetKeys(std::move(keys));
}

nlohmann::json FieldCodec<Curve>::Write(const Curve& c) {
  nlohmann::json keys = nlohmann::json::array();
  for (const CurveKey& k : c.Keys()) {
    // Written through the float codec because JSON has no infinity: a stepped tangent becomes
    // "inf", which ReadNumber accepts again. All four numbers are written, even for a key that was
    // read from two.
    keys.push_back({FieldCodec<float>::Write(k.time), FieldCodec<float>::Write(k.value),
                    FieldCodec<float>::Write(k.inTangent), FieldCodec<float>::Write(k.outTangent)});
  }
  return {{"keys", keys}};
}

// Both lists are gathered first and set together at the end, so an error in either leaves the
// gradient untouched. A missing list counts as empty.
void FieldCodec<Gradient>::Read(Gradient& out, const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_object()) ThrowWrongKind("a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}", v);
  RequireOnlyMembers(v, {"colorKeys", "alphaKeys"}, "a gradient");
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  if (auto it = v.find("colorKeys"); it != v.end()) {
    if (!it->is_array()) ThrowWrongKind("a list of colour keys", *it);
    for (size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& k = (*it)[i];
      try {
        // Thrown inside the try, so that a malformed key is reported with its index as well.
        if (!k.is_array() || k.size() != 2) ThrowWrongKind("a colour key [time, \"#RRGGBB\"]", k);
        GradientColorKey key;
        key.time = ReadNumber(k[0], ctx);
        FieldCodec<Color>::Read(key.color, k[1], ctx);
        colors.push_back(key);
      } catch (const LoadError& e) {
        throw e.Within(".colorKeys[" + std::to_string(i) + "]");
      }
    }
  }
  if (auto it = v.find("alphaKeys"); it != v.end()) {
    if (!it->is_array()) ThrowWrongKind("a list of alpha keys", *it);
    for (size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& k = (*it)[i];
      try {
        if (!k.is_array() || k.size() != 2) ThrowWrongKind("an alpha key [time, alpha]", k);
        GradientAlphaKey key;
        key.time = ReadNumber(k[0], ctx);
        key.alpha = ReadNumber(k[1], ctx);
        alphas.push_back(key);
      } catch (const LoadError& e) {
        throw e.Within(".alphaKeys[" + std::to_string(i) + "]");
      }
    }
  }
  out.SetKeys(std::move(colors), std::move(alphas));
}

nlohmann::json FieldCodec<Gradient>::Write(const Gradient& g) {
  nlohmann::json colors = nlohmann::json::array();
  for (const GradientColorKey& k : g.ColorKeys()) {
    const Color c = k.color;
    // Only r, g and b are written, since opacity has its own keys; the colour codec reads such a
    // three-number list back.
    colors.push_back({k.time, nlohmann::json::array({c.r, c.g, c.b})});
  }
  nlohmann::json alphas = nlohmann::json::array();
  for (const GradientAlphaKey& k : g.AlphaKeys()) alphas.push_back({k.time, k.alpha});
  return {{"colorKeys", colors}, {"alphaKeys", alphas}};
}

// Exact type equality, with no conversions: a method taking a float does not match an int.
bool MethodTakes(const MethodDesc& method, std::type_index type) { return method.argType == type; }

// A method without parameters fits any event, and a fixed "arg" from the file takes precedence
// over the event's own value. Only when neither applies must the event carry exactly the method's
// argument type; typeid(void) marks an event that carries nothing.
void CheckEventMethod(const MethodDesc& method, const nlohmann::json* arg, std::type_index eventArg) {
  if (method.arity == 0 || arg) return;
  if (eventArg == std::type_index(typeid(void)))
    throw LoadError("method " + method.name + " needs an argument (\"arg\")");
  if (method.argType != eventArg)
    throw LoadError("method " + method.name + " takes another argument type than the event carries");
}

Callback<> BindPlainMethod(const MethodDesc& method, HandleTarget* target, const nlohmann::json* arg,
                           LoadContext& ctx) {
  return method.bindPlain(target, arg, ctx);
}

// The std::any hides the callback's type, so the caller must ask for exactly the type that was
// stored to get it out.
std::any BindEventArgMethod(const MethodDesc& method, HandleTarget* target) { return method.bindEventArg(target); }

// Component, method and argument use are checked at once, while `bind` runs from the callback that
// receives the target. A bad entry throws, and references requested for earlier entries are not
// withdrawn.
void ReadEventBindings(const nlohmann::json& v, LoadContext& ctx,
                       const std::function<void(const MethodDesc&, const nlohmann::json*)>& check,
                       std::function<void(HandleTarget*, const MethodDesc&, const nlohmann::json*)> bind) {
  if (!v.is_array()) ThrowWrongKind("a list of event bindings", v);
  for (size_t i = 0; i < v.size(); ++i) {
    const nlohmann::json& entry = v[i];
    try {
      // The contains tests must precede the [] lookups: on a const JSON object, [] requires the
      // key to exist.
      if (!entry.is_object() || !entry.contains("target") || !entry.contains("component") ||
          !entry.contains("method") || !entry["component"].is_string() || !entry["method"].is_string())
        throw LoadError("an event binding needs \"target\", \"component\" and \"method\"");
      RequireOnlyMembers(entry, {"target", "component", "method", "arg"}, "an event binding");
      const std::string component = entry["component"].get<std::string>();
      const std::string method = entry["method"].get<std::string>();
      const TypeInfo* type = TypeRegistry::Instance().Find(component);
      if (!type || type->kind != TypeKind::Component)
        throw LoadError("unknown component type \"" + component + "\"" + DidYouMeanType(component, TypeKind::Component));
      const MethodDesc* m = type->FindMethod(method);
      if (!m) {
        std::vector<std::string> known;
        for (const MethodDesc& each : type->methods) known.push_back(each.name);
        throw LoadError(component + " has no bindable method \"" + method + "\"" + DidYouMean(method, known));
      }
      // Null here means that "arg" is absent; an explicit "arg": null still counts as a given
      // argument.
      const nlohmann::json* fixed = entry.contains("arg") ? &entry["arg"] : nullptr;
      if (m->arity == 0 && fixed) throw LoadError(component + "." + method + " takes no argument");
      check(*m, fixed);
      std::shared_ptr<nlohmann::json> arg;
      // Copied because the callback may outlive the JSON being read, and shared because a
      // std::function has to be copyable. The method description `m` is not copied, so the
      // registry's method list must stay unchanged until then.
      if (fixed) arg = std::make_shared<nlohmann::json>(*fixed);
      const std::type_index wanted = type->type;
      // Compares the component's dynamic type, so one of a derived class is not accepted for its
      // base's name.
      ReferenceWanted target{component, [wanted](Component& c) -> HandleTarget* {
                               return std::type_index(typeid(c)) == wanted ? &c : nullptr;
                             }};
      ctx.ResolveReference(entry["target"], target, [bind, m, arg](HandleTarget* t) { bind(t, *m, arg.get()); });
    } catch (const LoadError& e) {
      throw e.Within("[" + std::to_string(i) + "]");
    }
  }
}

}  // namespace engine

#pragma once
// The settings-store back end of a saved datum: the value is encoded by its kind and written under
// the key at once; every read goes to the store. Nothing is cached.

#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "core/BaseDataClass.h"
#include "core/Result.h"
#include "core/SavedDataEncoding.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"

namespace com::orvane::core {

template <SavedDataValue T>
class PlayerPrefData : public BaseDataClass<T> {
 public:
  using typename BaseDataClass<T>::Listener;

  // Writes `value` only when the key has no entry, so a stored value always wins over the default.
  // A given listener is subscribed and called once with the stored value. If the stored text does
  // not parse, the listener is subscribed but not called and the failure is logged as an error;
  // GetData reports it to whoever reads.
  PlayerPrefData(std::string key, T value, Listener OnValueChanged = {}) {
    this->_key = std::move(key);
    if (!engine::CurrentSettings().HasKey(this->_key)) SetData(value);
    if (engine::CurrentSettings().HasKey(this->_key)) (void)this->AssigningDataType(value);
    if (Status s = RegisterOnValueChangedEvent(std::move(OnValueChanged)); !s) engine::Log::Error(s.Error());
  }

  // Subscribes the listener, then fires the whole event with the value GetData gives now, so every
  // listener already subscribed hears it again. Without a listener nothing happens. When the
  // stored text does not parse, nobody is called and the failure is returned.
  Status RegisterOnValueChangedEvent(Listener OnValueChanged) {
    if (!OnValueChanged) return Status::Success();
    this->SubscribeOnValueChanged(std::move(OnValueChanged));
    Result<T> value = GetData();
    if (!value) return Status::Failure(value.Error());
    this->InvokeOnValueChangedEvent(std::move(value).Value());
    return Status::Success();
  }

  // Writes the value in its kind's encoding and fires the change event with what now reads back
  // (a double rounded to 15 digits). A type without a stored kind writes nothing and calls nobody.
  void SetData(T value) {
    if (!this->AssigningDataType(value)) return;
    if constexpr (SavedDataKind<T>) {
      using Coding = SavedDataEncoding<T>;
      if constexpr (requires { Coding::Encodable(value); }) {
        if (!Coding::Encodable(value)) {
          engine::Log::Error("Saved data '" + this->_key + "' refused: the date lies outside the years -32767 to 32767");
          return;
        }
      }
      const typename Coding::Stored stored = Coding::Encode(std::move(value));
      Write(stored);
      Result<T> written = Coding::Decode(stored);
      if (written) this->InvokeOnValueChangedEvent(std::move(written).Value());
    }
  }

  // The stored value, or the failure when a stored double or date-time text does not parse (the
  // entry is left as it is). A type without a stored kind reads the key as an int, and an int
  // that does not fit that type is a type mismatch failure.
  Result<T> GetData() const {
    engine::SettingsStore& store = engine::CurrentSettings();
    if constexpr (SavedDataKind<T>) {
      using Coding = SavedDataEncoding<T>;
      using Stored = typename Coding::Stored;
      Result<T> value = [&] {
        if constexpr (std::is_same_v<Stored, int>) {
          return Coding::Decode(store.GetInt(this->_key, Coding::Absent()));
        } else if constexpr (std::is_same_v<Stored, float>) {
          return Coding::Decode(store.GetFloat(this->_key, Coding::Absent()));
        } else {
          return Coding::Decode(store.GetString(this->_key, Coding::Absent()));
        }
      }();
      if (!value) return Result<T>::Failure("saved data '" + this->_key + "': " + value.Error());
      return value;
    } else {
      // The stored int must fit T: a plain cast would wrap it or, for an enum, be undefined.
      const int stored = store.GetInt(this->_key, 0);
      using Number = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
      if constexpr (std::is_integral_v<Number>) {
        using Limits = std::numeric_limits<Number>;
        const bool fits = stored < 0 ? Limits::is_signed && static_cast<long long>(stored) >= static_cast<long long>(Limits::min())
                                     : static_cast<unsigned long long>(stored) <= static_cast<unsigned long long>(Limits::max());
        if (!fits) {
          return Result<T>::Failure("saved data '" + this->_key + "': type mismatch: the stored int " +
                                    std::to_string(stored) + " does not fit the value's type");
        }
      }
      return Result<T>::Success(static_cast<T>(stored));
    }
  }

 private:
  void Write(int stored) { engine::CurrentSettings().SetInt(this->_key, stored); }
  void Write(float stored) { engine::CurrentSettings().SetFloat(this->_key, stored); }
  void Write(const std::string& stored) { engine::CurrentSettings().SetString(this->_key, stored); }
};

}  // namespace com::orvane::core

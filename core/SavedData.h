#pragma once
// A typed value kept across runs in the settings store under the caller's key, exactly as given (no
// prefix). Kinds and their stored forms:
//
//   bool      int 1 / 0 (only a stored 1 reads true)      absent: false
//   int       int                                          absent: 0
//   float     float                                        absent: 0
//   double    text, 15 significant digits ("250", "1E+15") absent: 0
//   string    text                                         absent: empty
//   DateTime  text "M/d/yyyy HH:mm:ss"                     absent: 1 January 2020, 00:00:00
//
// Other numbers and enums have no stored kind: construction and every write log
// "Invalid DataType for Value : <value>" and write nothing; reads take the key as an int.
//
// Two objects with the same key share the stored value but not their change listeners.

#include <string>
#include <utility>
#include <vector>

#include "core/PlayerPrefData.h"
#include "core/Result.h"

namespace com::orvane::core {

template <SavedDataValue T>
class SavedData {
 public:
  using Listener = engine::Callback<T>;

  // The default is written only when the key has no entry. A given listener is called once, now,
  // with the stored value (not necessarily the default), and then after every write through this
  // object.
  SavedData(std::string key, T value, Listener OnValueChanged = {})
      : _playerPrefData(RememberKey(std::move(key)), std::move(value), std::move(OnValueChanged)) {}

  void SetData(T value) { _playerPrefData.SetData(std::move(value)); }
  // A stored double or date-time text that does not parse is a failure; the entry is left as it is.
  Result<T> GetData() const { return _playerPrefData.GetData(); }

  const std::string& Key() const { return _playerPrefData.Key(); }

  // Every key a SavedData<T> was built with in this run, each once, in order of first use.
  static const std::vector<std::string>& ListOfKeys() { return _listOfKeys; }

 private:
  static std::string RememberKey(std::string key) {
    for (const std::string& k : _listOfKeys) {
      if (k == key) return key;
    }
    _listOfKeys.push_back(key);
    return key;
  }

  static inline std::vector<std::string> _listOfKeys;
  PlayerPrefData<T> _playerPrefData;
};

}  // namespace com::orvane::core

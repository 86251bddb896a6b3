// The stored forms of every saved-data kind. The first byte picks the kind, the rest is what the
// settings store holds. A text that decodes must encode to a text that decodes to the same value,
// and encoding that value again must give the same text (what is written always reads back).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/SavedDataEncoding.h"
#include "fuzz/FuzzSupport.h"

namespace {

using com::orvane::core::DateTime;
using com::orvane::core::SavedDataEncoding;

void Double(std::string_view text) {
  const auto decoded = SavedDataEncoding<double>::Decode(text);
  if (!decoded) return;
  const std::string written = SavedDataEncoding<double>::Encode(decoded.Value());
  const auto reread = SavedDataEncoding<double>::Decode(written);
  FUZZ_CHECK(reread.Ok());
  FUZZ_CHECK(std::isnan(decoded.Value()) == std::isnan(reread.Value()));
  FUZZ_CHECK(SavedDataEncoding<double>::Encode(reread.Value()) == written);
}

void Date(std::string_view text) {
  const auto decoded = SavedDataEncoding<DateTime>::Decode(text);
  if (!decoded || !SavedDataEncoding<DateTime>::Encodable(decoded.Value())) return;
  const std::string written = SavedDataEncoding<DateTime>::Encode(decoded.Value());
  const auto reread = SavedDataEncoding<DateTime>::Decode(written);
  FUZZ_CHECK(reread.Ok());
  FUZZ_CHECK(reread.Value() == decoded.Value());
}

template <class Number>
Number NumberOf(std::string_view bytes) {
  Number n{};
  std::memcpy(&n, bytes.data(), bytes.size() < sizeof n ? bytes.size() : sizeof n);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0: Double(rest); break;
    case 1: Date(rest); break;
    case 2: {
      const int stored = NumberOf<int>(rest);
      FUZZ_CHECK(SavedDataEncoding<bool>::Decode(stored).Value() == (stored == 1));
      break;
    }
    case 3: {
      const int stored = NumberOf<int>(rest);
      FUZZ_CHECK(SavedDataEncoding<int>::Decode(SavedDataEncoding<int>::Encode(stored)).Value() == stored);
      break;
    }
    case 4: {
      const float stored = NumberOf<float>(rest);
      const float read = SavedDataEncoding<float>::Decode(stored).Value();
      FUZZ_CHECK(std::memcmp(&read, &stored, sizeof read) == 0);
      break;
    }
    default:
      FUZZ_CHECK(SavedDataEncoding<std::string>::Decode(rest).Value() == rest);
      break;
  }
  return 0;
}

#pragma once
// Base64 text (the standard alphabet, '=' padded) for binary data kept inside JSON asset files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::base64 {

std::string Encode(const std::vector<uint8_t>& bytes);
// False (and `out` unspecified) for text that is not padded base64: a wrong length, a character
// outside the alphabet, padding in the middle. Whitespace is not allowed.
bool Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace engine::base64

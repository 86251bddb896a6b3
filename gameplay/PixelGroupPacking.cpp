/*
 * Packs grid cells into compact base64 text and reads them back, checking the input as it goes.
 * PackPixelGroups writes a mark, the group count, then for each group its position, cell count and
 * runs of vertically adjacent cells. UnpackPixelGroups reads the same fields in the same order, so
 * a change to one side must be matched in the other. Writer and Reader hold the shared number
 * encodings.
 */
#include "gameplay/PixelGroupPacking.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/asset/Base64.h"
#include "engine/core/StdCompat.h"

namespace com::orvane::gameplay {
namespace {

constexpr uint8_t kMagic[3] = {'P', 'G', 1};

class Writer {
 public:
  void Byte(uint8_t b) { bytes_.push_back(b); }
  // Seven bits per byte, lowest first, with the top bit set on all but the last byte: 300 becomes
  // 0xAC 0x02. Values below 128 take one byte.
  void Unsigned(uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  void Signed(int64_t v) { Unsigned((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void Float(float f) {
    const uint32_t bits = engine::compat::bit_cast<uint32_t>(f);
    // Lowest byte first by shifting, so the text does not depend on the machine's byte order.
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(bits >> (8 * i)));
  }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Holds a reference to the bytes, which must outlive it. Each read returns false when the bytes
// run out, and the caller must then stop.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool Byte(uint8_t& b) {
    if (at_ >= bytes_.size()) return false;
    b = bytes_[at_++];
    return true;
  }
  bool Unsigned(uint64_t& v) {
    v = 0;
    // At most ten bytes, enough for 64 bits; if the tenth still announces another, the number is
    // refused.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  bool Signed(int64_t& v) {
    uint64_t u = 0;
    if (!Unsigned(u)) return false;
    v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
    return true;
  }
  bool Int(int& v) {
    int64_t s = 0;
    // A number too large for int is refused, not truncated into a different position.
    if (!Signed(s) || s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return false;
    v = static_cast<int>(s);
    return true;
  }
  bool Float(float& f) {
    if (bytes_.size() - at_ < 4) return false;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes_[at_++]) << (8 * i);
    f = engine::compat::bit_cast<float>(bits);
    return true;
  }
  size_t Left() const { return bytes_.size() - at_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

// A run goes up one column in steps of 1. Only neighbours in list order are compared, so cells
// (2,5), (2,6), (3,5) make two runs, and the original order survives unpacking.
bool Continues(const PixelInfo& previous, const PixelInfo& next) {
  return next.pixelPosition.x == previous.pixelPosition.x && next.pixelPosition.y == previous.pixelPosition.y + 1;
}

}  // namespace

std::string PackPixelGroups(const std::vector<PixelGroupInfo>& groups) {
  Writer w;
  for (uint8_t b : kMagic) w.Byte(b);
  w.Unsigned(groups.size());
  for (const PixelGroupInfo& g : groups) {
    w.Signed(g.pixelGroupPosition.x);
    w.Signed(g.pixelGroupPosition.y);
    w.Signed(g.numberOfPixelsInThisGroup);
    const std::vector<PixelInfo>& pixels = g.pixelInfo;
    // The runs first counted, then written: a reader knows how many to expect.
    uint64_t runs = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      if (i == 0 || !Continues(pixels[i - 1], pixels[i])) ++runs;
    }
    w.Unsigned(runs);
    int previousX = g.pixelGroupPosition.x;
    for (size_t start = 0; start < pixels.size();) {
      size_t end = start + 1;
      while (end < pixels.size() && Continues(pixels[end - 1], pixels[end])) ++end;
      bool uniform = true;
      for (size_t i = start + 1; i < end && uniform; ++i) {
        // Compared as bits, not as floats: 0 and -0 count as different, and identical NaNs as
        // equal, so sharing one weight loses nothing.
        uniform = engine::compat::bit_cast<uint32_t>(pixels[i].colorSaturation) == engine::compat::bit_cast<uint32_t>(pixels[start].colorSaturation);
      }
      const PixelInfo& first = pixels[start];
      // x is stored relative to the previous run and y relative to the group, which keeps most
      // numbers small. The reader has to add them up from the same starting points.
      w.Signed(static_cast<int64_t>(first.pixelPosition.x) - previousX);
      w.Signed(static_cast<int64_t>(first.pixelPosition.y) - g.pixelGroupPosition.y);
      // The length and a flag share one number: three cells with one weight give 6, three with
      // their own weights give 7.
      w.Unsigned((static_cast<uint64_t>(end - start) << 1) | (uniform ? 0u : 1u));
      if (uniform) {
        w.Float(first.colorSaturation);
      } else {
        for (size_t i = start; i < end; ++i) w.Float(pixels[i].colorSaturation);
      }
      previousX = first.pixelPosition.x;
      start = end;
    }
  }
  return engine::base64::Encode(w.Bytes());
}

// Returns false with a reason in `error` on bad input. `groups` is untouched until the count has
// been accepted; a failure after that leaves it partly filled, so use it only on true.
bool UnpackPixelGroups(std::string_view text, std::vector<PixelGroupInfo>& groups, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!engine::base64::Decode(text, bytes)) {
    error = "the packed pixel groups are not base64 text";
    return false;
  }
  Reader r(bytes);
  for (uint8_t want : kMagic) {
    uint8_t b = 0;
    if (!r.Byte(b) || b != want) {
      error = "the packed pixel groups do not start with the packed-grid mark";
      return false;
    }
  }
  const std::string cut = "the packed pixel groups are cut short or damaged";
  uint64_t count = 0;
  // Every cell takes at least four bytes, which bounds what a damaged count can allocate.
  if (!r.Unsigned(count) || count > r.Left() / 4) {
    error = cut;
    return false;
  }
  groups.assign(static_cast<size_t>(count), {});
  long long total = 0;
  for (PixelGroupInfo& g : groups) {
    uint64_t runs = 0;
    if (!r.Int(g.pixelGroupPosition.x) || !r.Int(g.pixelGroupPosition.y) || !r.Int(g.numberOfPixelsInThisGroup) ||
        !r.Unsigned(runs) || runs > r.Left() / 4) {
      error = cut;
      return false;
    }
    int x = g.pixelGroupPosition.x;
    for (uint64_t k = 0; k < runs; ++k) {
      int dx = 0;
      int dy = 0;
      uint64_t head = 0;
      if (!r.Int(dx) || !r.Int(dy) || !r.Unsigned(head)) {
        error = cut;
        return false;
      }
      const uint64_t length = head >> 1;
      const bool perPixel = (head & 1) != 0;
      // A run with one shared weight takes the same few bytes whatever its length, so the bytes
      // left cannot bound it; the total over all groups does. The length is capped before adding
      // so that a huge one cannot overflow the total.
      total += static_cast<long long>(std::min<uint64_t>(length, kMaxPackedPixels + 1));
      if (length == 0 || total > kMaxPackedPixels) {
        error = length == 0 ? cut : "the packed pixel groups hold more than " + std::to_string(kMaxPackedPixels) + " pixels";
        return false;
      }
      // Added in 64 bits, so that a sum outside int's range is seen by the check below instead of
      // overflowing.
      const int64_t runX = static_cast<int64_t>(x) + dx;
      const int64_t runY = static_cast<int64_t>(g.pixelGroupPosition.y) + dy;
      if (runX < std::numeric_limits<int>::min() || runX > std::numeric_limits<int>::max() ||
          runY < std::numeric_limits<int>::min() ||
          runY + static_cast<int64_t>(length) > std::numeric_limits<int>::max() ||
          (perPixel && r.Left() / 4 < length)) {
        error = cut;
        return false;
      }
      x = static_cast<int>(runX);
      float weight = 0.0f;
      if (!perPixel && !r.Float(weight)) {
        error = cut;
        return false;
      }
      for (uint64_t i = 0; i < length; ++i) {
        // The result needs no test: the check above made sure that four bytes remain for each cell
        // of the run.
        if (perPixel) r.Float(weight);
        // Only position and weight are in the text; the cell's first member is set to 1.
        g.pixelInfo.push_back({1.0f, weight, {x, static_cast<int>(runY + static_cast<int64_t>(i))}});
      }
    }
  }
  if (r.Left() != 0) {
    error = "the packed pixel groups have bytes after the last cell";
    return false;
  }
  return true;
}

}  // namespace com::orvane::gameplay

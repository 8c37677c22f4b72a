// What kind of Windows metafile a file's first bytes announce, and the frame its header gives. Header
// reading only, touching no drawing library: the viewer asks it in its own process, the converter too.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace MetafileHeader {

enum class Kind { None, PlaceableWmf, StandardWmf, Emf };

struct Header {
    Kind kind = Kind::None;
    // The frame in pixels at 96 per inch; 0 x 0 when the header gives no size (a standard WMF) or an empty
    // or absurd one.
    int width = 0, height = 0;
};

// Larger frames are not drawings but damaged headers.
constexpr int kMaxPixels = 30000;

inline uint32_t Word(std::string_view b, size_t at) { return uint8_t(b[at]) | uint32_t(uint8_t(b[at + 1])) << 8; }
inline int32_t SignedWord(std::string_view b, size_t at) { return int16_t(Word(b, at)); }
inline uint32_t Long(std::string_view b, size_t at) { return Word(b, at) | Word(b, at + 2) << 16; }
inline int32_t SignedLong(std::string_view b, size_t at) { return int32_t(Long(b, at)); }

inline bool SizeFits(double width, double height)
{
    return width >= 0.5 && height >= 0.5 && width < kMaxPixels + 0.5 && height < kMaxPixels + 0.5;
}

// The 18-byte header every WMF has: type 1 (memory) or 2 (disk), 9 words long, version 1 or 3.
inline bool StandardHeaderAt(std::string_view b, size_t at)
{
    if (b.size() < at + 18) return false;
    const uint32_t type = Word(b, at), words = Word(b, at + 2), version = Word(b, at + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x300 || version == 0x100);
}

inline Header Read(std::string_view b)
{
    Header h;
    const auto setSize = [&h](double width, double height) {
        if (!SizeFits(width, height)) return;
        h.width = int(std::lround(width));
        h.height = int(std::lround(height));
    };
    constexpr size_t kPlaceable = 22, kEmfHeader = 88;
    if (b.size() >= kPlaceable && Long(b, 0) == 0x9AC6CDD7u) {
        if (!StandardHeaderAt(b, kPlaceable)) return h;
        h.kind = Kind::PlaceableWmf;
        const int inch = int(Word(b, 14));
        const int width = SignedWord(b, 10) - SignedWord(b, 6), height = SignedWord(b, 12) - SignedWord(b, 8);
        if (inch > 0) setSize(std::abs(width) * 96.0 / inch, std::abs(height) * 96.0 / inch);
        return h;
    }
    if (StandardHeaderAt(b, 0)) {
        h.kind = Kind::StandardWmf;
        return h;
    }
    if (b.size() >= kEmfHeader && Long(b, 0) == 1 && Long(b, 40) == 0x464D4520u) {
        const uint32_t headerSize = Long(b, 4);
        if (headerSize < kEmfHeader || headerSize > b.size()) return h;
        h.kind = Kind::Emf;
        // The frame is in hundredths of a millimetre.
        const double width = double(SignedLong(b, 32)) - SignedLong(b, 24);
        const double height = double(SignedLong(b, 36)) - SignedLong(b, 28);
        setSize(width / 2540.0 * 96.0, height / 2540.0 * 96.0);
    }
    return h;
}

} // namespace MetafileHeader

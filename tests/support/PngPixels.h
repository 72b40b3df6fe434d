#pragma once
// Reads back the PNGs the engine's canvas writes (RGBA, 8 bits, stored deflate blocks, rows
// unfiltered), checking every chunk's CRC, the zlib header and the Adler-32 sum, so a test can
// look at the pixels of a saved picture. Anything else is refused (ok false).

#include <cstdint>
#include <string>
#include <vector>

namespace tk {

struct PngPixels {
    bool ok = false;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first

    // The pixel at (x, y) with y counted from the bottom, as the engine draws; 0 outside.
    uint32_t at(uint32_t x, uint32_t y_from_bottom) const {
        if (!ok || x >= width || y_from_bottom >= height) return 0;
        const size_t i = (static_cast<size_t>(height - 1 - y_from_bottom) * width + x) * 4;
        return (uint32_t(rgba[i]) << 24) | (uint32_t(rgba[i + 1]) << 16) |
               (uint32_t(rgba[i + 2]) << 8) | rgba[i + 3];
    }
};

inline PngPixels read_png_pixels(const std::string& bytes) {
    PngPixels out;
    auto u32 = [&bytes](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    auto crc = [&bytes](size_t from, size_t n) {
        uint32_t c = 0xFFFFFFFFu;
        for (size_t i = from; i < from + n; ++i) {
            c ^= static_cast<uint8_t>(bytes[i]);
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    if (bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return out;
    std::string zlib;
    bool header = false, ended = false;
    for (size_t at = 8; at + 12 <= bytes.size() && !ended;) {
        const uint32_t n = u32(at);
        if (at + 12 + n > bytes.size() || crc(at + 4, n + 4) != u32(at + 8 + n)) return out;
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "IHDR") {
            if (n != 13 || bytes.compare(at + 16, 5, std::string("\x08\x06\0\0\0", 5)) != 0)
                return out;
            out.width = u32(at + 8);
            out.height = u32(at + 12);
            header = true;
        } else if (type == "IDAT") {
            zlib += bytes.substr(at + 8, n);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + n;
    }
    if (!header || !ended || zlib.size() < 6 || (static_cast<uint8_t>(zlib[0]) & 0x0F) != 8)
        return out;
    std::string raw;
    size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > zlib.size() || (static_cast<uint8_t>(zlib[at]) & 0x06) != 0) return out;
        last = zlib[at] & 1;
        const size_t len = static_cast<uint8_t>(zlib[at + 1]) | static_cast<uint8_t>(zlib[at + 2])
                                                                    << 8;
        const size_t nlen = static_cast<uint8_t>(zlib[at + 3]) | static_cast<uint8_t>(zlib[at + 4])
                                                                     << 8;
        if ((len ^ nlen) != 0xFFFF || at + 5 + len > zlib.size()) return out;
        raw += zlib.substr(at + 5, len);
        at += 5 + len;
    }
    uint32_t a = 1, b = 0;
    for (char ch : raw) {
        a = (a + static_cast<uint8_t>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    if (at + 4 != zlib.size()) return out;
    uint32_t sum = 0;
    for (size_t i = 0; i < 4; ++i) sum = (sum << 8) | static_cast<uint8_t>(zlib[at + i]);
    const size_t row = static_cast<size_t>(out.width) * 4;
    if (sum != ((b << 16) | a) || raw.size() != (row + 1) * out.height) return out;
    for (uint32_t y = 0; y < out.height; ++y) {
        if (raw[y * (row + 1)] != 0) return out;
        out.rgba.insert(out.rgba.end(), raw.begin() + y * (row + 1) + 1,
                        raw.begin() + (y + 1) * (row + 1));
    }
    out.ok = true;
    return out;
}

// 0xRRGGBBAA of a colour, as PngPixels::at gives it.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r << 24) | (g << 16) | (b << 8) | a;
}

}  // namespace tk

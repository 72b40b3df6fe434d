#pragma once
// A stage whose only asset root is a folder of the test's own, inside its writable folder, so a
// test writes just the assets it needs; and the bytes of a PNG of a given pixel size.

#include "engine/FileUtils.h"
#include "testkit/Stage.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace tk {

// A PNG's signature and header chunk for w x h pixels (all of it the engine reads), then `body`
// bytes of filler, so two pictures of one size can still differ.
inline std::string png_bytes(unsigned w, unsigned h, size_t body = 5) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    for (size_t i = 0; i < body; ++i) bytes += static_cast<char>(i * 7 + 3);
    return bytes;
}

class OwnAssets : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        eng::FileUtils::set_asset_roots({assets()});
    }
    // The asset folder, ending with "/".
    std::string assets() const { return writable() + "assets/"; }
    // Writes an asset of this test under its name (folders are made as needed).
    void put(const std::string& name, const std::string& bytes) {
        const std::string path = assets() + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(write_file(path, bytes)) << name;
    }
};

}  // namespace tk

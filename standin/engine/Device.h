#pragma once
// What the engine reports of the device itself: the interface language chosen on the phone. The
// host or a test sets it; a fresh run starts with English.

#include <string>

namespace eng {

class Device {
public:
    // The device language as a lower-case ISO 639-1 code ("en", "zh", "de", ...).
    static std::string language();
    static void set_language(const std::string& code);
    // Back to "en" (fresh test start).
    static void reset();

    static bool is_chinese() { return language() == "zh"; }
};

}  // namespace eng

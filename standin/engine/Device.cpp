/*
 * Keeps the interface language in one function-local string, built on first use, which the getter
 * copies and the setters overwrite.
 */
#include "engine/Device.h"

namespace eng {
namespace {
std::string& current() {
    static std::string code = "en";
    return code;
}
}  // namespace

std::string Device::language() { return current(); }

void Device::set_language(const std::string& code) { current() = code; }

void Device::reset() { current() = "en"; }

}  // namespace eng

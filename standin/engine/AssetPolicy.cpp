/*
 * Keeps the strict flag and the list of missing asset names as program-wide state; a name is
 * listed and journaled once until the list is cleared.
 */
#include "engine/AssetPolicy.h"

#include "engine/Journal.h"

#include <algorithm>

namespace eng {
namespace {
bool g_strict = false;
std::vector<std::string>& missing_list() {
    // Built on first use, so a call made while other statics are still being initialized finds a
    // ready list.
    static std::vector<std::string> list;
    return list;
}
}  // namespace

bool AssetPolicy::strict() { return g_strict; }

void AssetPolicy::set_strict(bool on) { g_strict = on; }

void AssetPolicy::note_missing(const std::string& name) {
    auto& list = missing_list();
    if (std::find(list.begin(), list.end(), name) != list.end()) return;
    list.push_back(name);
    Journal::record("missing", name);
}

const std::vector<std::string>& AssetPolicy::missing() { return missing_list(); }

bool AssetPolicy::is_missing(const std::string& name) {
    const auto& list = missing_list();
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool AssetPolicy::allow_missing(const std::string& name) {
    // A strict refusal leaves no entry in the list or the journal.
    if (g_strict) return false;
    note_missing(name);
    return true;
}

void AssetPolicy::clear_missing() { missing_list().clear(); }

void AssetPolicy::reset() {
    g_strict = false;
    missing_list().clear();
}

}  // namespace eng

#include "engine/Journal.h"

#include "engine/Clock.h"

#include <cstdio>
#include <utility>

namespace eng {
namespace {
std::vector<JournalEntry> g_entries;
// A level's turn records a few dozen entries and a scripted run some thousands: room for that
// many from the first, so that the journal seldom moves them all to grow (clear keeps the room).
constexpr size_t kFirstRoom = 4096;
}  // namespace

void Journal::record(std::string_view kind, std::string text) {
    if (g_entries.capacity() == 0) g_entries.reserve(kFirstRoom);
    // Made in place: a whole entry built beside the list and moved in cost two string moves
    // more, and one made empty and then filled a call to replace the empty kind.
    g_entries.emplace_back(frame_, Clock::now(), kind, std::move(text));
}

const std::vector<JournalEntry>& Journal::entries() { return g_entries; }

std::vector<JournalEntry> Journal::since(size_t mark) {
    if (mark >= g_entries.size()) return {};
    return std::vector<JournalEntry>(g_entries.begin() + static_cast<std::ptrdiff_t>(mark),
                                     g_entries.end());
}

size_t Journal::size() { return g_entries.size(); }

std::vector<std::string> Journal::texts(const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& e : g_entries)
        if (e.kind == kind) out.push_back(e.text);
    return out;
}

bool Journal::contains(const std::string& kind, const std::string& text) {
    for (const auto& e : g_entries)
        if (e.kind == kind && e.text == text) return true;
    return false;
}

void Journal::clear() { g_entries.clear(); }

std::string Journal::format(const JournalEntry& entry) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%6lld %.3f ", static_cast<long long>(entry.frame),
                  entry.time - Clock::kStart);
    return std::string(stamp) + entry.kind + ": " + entry.text;
}

}  // namespace eng

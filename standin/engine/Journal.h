#pragma once
// The stand-in's journal: everything a player could see or hear (scene switches, layouts loaded,
// timelines played, sounds and music, custom events, bridge calls, log lines) is recorded here in
// order, stamped with the frame number and the clock, so tests and the host can read it back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct JournalEntry {
    JournalEntry() = default;
    // Made in place in the journal's list: the kind copied once from its view, the text moved.
    JournalEntry(int64_t at_frame, double at_time, std::string_view of_kind, std::string&& line)
        : frame(at_frame), time(at_time), kind(of_kind), text(std::move(line)) {}

    int64_t frame = 0;  // frame number when it happened (0 before the first tick)
    double time = 0;    // clock time (seconds since the epoch)
    std::string
        kind;  // "scene", "layout", "timeline", "sound", "music", "event", "bridge", "log", ...
    std::string text;  // what happened, in one line
};

class Journal {
public:
    // The text is taken by value: most callers build it on the spot, and it is moved in. The
    // kind is nearly always a literal: taken as a view, it is copied once, into the entry.
    static void record(std::string_view kind, std::string text);
    static const std::vector<JournalEntry>& entries();
    // Entries from index `mark` on (a mark is a size() taken earlier).
    static std::vector<JournalEntry> since(size_t mark);
    static size_t size();
    // Entries of one kind, their texts only, in order.
    static std::vector<std::string> texts(const std::string& kind);
    // True when any entry of the kind has exactly this text.
    static bool contains(const std::string& kind, const std::string& text);
    static void clear();

    // The director stamps the frame number here at the start of each tick (inline: every tick).
    static void set_frame(int64_t frame) { frame_ = frame; }
    static int64_t frame() { return frame_; }

    // "frame time kind: text", as the host prints it.
    static std::string format(const JournalEntry& entry);

private:
    static inline int64_t frame_ = 0;
};

}  // namespace eng

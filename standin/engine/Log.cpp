/*
 * Turns a priority, tag and text into one journal line, with the priority cut down to a single
 * letter.
 */
#include "engine/Log.h"

#include "engine/Journal.h"

namespace eng {
namespace {
char letter(Log::Priority priority) {
    switch (priority) {
        case Log::Priority::Verbose:
            return 'V';
        case Log::Priority::Debug:
            return 'D';
        case Log::Priority::Info:
            return 'I';
        case Log::Priority::Warn:
            return 'W';
        case Log::Priority::Error:
            return 'E';
    }
    // Reached only by a value outside the enumeration, such as a cast integer; the line is still
    // recorded.
    return '?';
}
}  // namespace

void Log::write(Priority priority, const std::string& tag, const std::string& text) {
    Journal::record("log", std::string(1, letter(priority)) + "/" + tag + ": " + text);
}

}  // namespace eng

#pragma once
// The system log: one line with a priority and a tag. Nothing is printed; each line is journaled
// ("log" entries, "D/tag: text") so tests and the host can read it back.

#include <string>

namespace eng {

class Log {
public:
    enum class Priority { Verbose, Debug, Info, Warn, Error };

    static void write(Priority priority, const std::string& tag, const std::string& text);
};

}  // namespace eng

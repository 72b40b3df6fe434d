#pragma once
// The drawing surface the application creates at launch. Nothing is drawn: it only keeps what it
// was created with, so a test can see that launch made one.

#include "engine/Ref.h"

#include <string>

namespace eng {

class View : public Ref {
public:
    // Autoreleased.
    static View* create(const std::string& title);
    const std::string& title() const { return title_; }

private:
    View() = default;
    std::string title_;
};

}  // namespace eng

#pragma once
// Key codes of the keyboard events. The phone's back key shares its code with escape.

namespace eng {

enum class KeyCode : int {
    kNone = 0,
    kBack = 6,
    kEscape = 6,
    kBackspace = 7,
    kEnter = 35,
    kSpace = 59,
    kMenu = 15,
};

}  // namespace eng

#pragma once
// The outcome code a dialog reports to its owner (0 to 30). Owners switch on it; a code is sent
// as the integer the dialog's button stands for, so codes without a name (3, 4 and 7, which no
// dialog sends) still pass through unchanged.

enum class DialogAction : int {
    kPlay = 0,                  // pre-level dialog's play (the level scene also sends it itself)
    kSelectClosed = 1,          // pre-level dialog closed without playing
    kCoinShopClosed = 2,        // coin shop closed: the opener refreshes
    kRetry = 5,                 // result panel: retry
    kBackToMap = 6,             // result panel: back to the map
    kPauseResume = 8,           // pause dialog: resume
    kPauseQuit = 9,             // pause dialog: quit to the map (a life is used)
    kPauseRetry = 10,           // pause dialog: retry (a life is used)
    kBoosterShopClosed = 11,    // booster shop closed without buying
    kContinueDeclined = 12,     // continue offer declined: the level fails
    kContinueBought = 13,       // continue bought: play goes on
    kContinueSkip = 14,         // continue offer's skip: the targets count as done
    kThanksTaken = 15,          // thank-you dialog taken
    kThanksClosed = 16,         // thank-you dialog closed
    kRateClosed = 17,           // rating dialog closed
    kBoosterBought = 18,        // a booster was bought
    kGiftClosed = 19,           // gift display closed
    kNextLevel = 20,            // next level (or a retry when it cannot open)
    kCompetitionContinue = 21,  // competition start dialog's continue
    kBuildingContinue = 22,     // building-task start dialog's continue
    kSevenDayGiftClosed = 23,   // seven-day gift dialog closed
    kAwardBoxClosed = 24,       // award box closed
    kPhotoClosed = 25,          // photo dialog closed
    kExitYes = 26,              // exit confirmation: yes
    kExitNo = 27,               // exit confirmation: no
    kListClosed = 28,           // prize wheel, achievement list or help closed
    kFreeItemVideoIn = 29,      // free-item dialog's video reward, mode "in"
    kFreeItemVideoOut = 30,     // free-item dialog's video reward, mode "out"
};

// The lowest and highest codes a dialog may send.
constexpr int kDialogActionFirst = 0;
constexpr int kDialogActionLast = 30;

#pragma once
// What every board test starts from: the test kit's fresh folder, clock and seed, and the board
// settings at their defaults before and after the test. The settings are one process-wide record
// that tests change (match and clear switches, the sprite-frame question), so each test puts them
// back for the next.

#include "board/TiloBoardSettings.h"
#include "testkit/TestKit.h"

class BoardTest : public tk::Fresh {
protected:
    void SetUp() override {
        tk::Fresh::SetUp();
        TiloBoardSettings::reset();
    }
    void TearDown() override {
        TiloBoardSettings::reset();
        tk::Fresh::TearDown();
    }
};

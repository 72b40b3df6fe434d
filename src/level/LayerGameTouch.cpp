// Touches, keys and the tap-to-continue button. Not built yet: the callbacks keep the touch and
// pass nothing on to the board.
#include "level/LayerGame.h"

bool LayerGame::onTouchBegan(eng::Touch*, eng::Event*) { return true; }

void LayerGame::onTouchMoved(eng::Touch*, eng::Event*) {}

void LayerGame::onTouchEnded(eng::Touch*, eng::Event*) {}

void LayerGame::onKey(eng::KeyCode, eng::Event*) {}

void LayerGame::on_tap_continue() {}

// The pause dialog is not built yet: nothing opens.
void LayerGame::do_pause() {}

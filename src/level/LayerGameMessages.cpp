// The in-play messages of the turn end. Their banners are a later screen: each notes its name in
// the journal so a run shows which one came.
#include "level/LayerGame.h"

#include "engine/Journal.h"

namespace {
void note(const char* name) { eng::Journal::record("message", name); }
}  // namespace

void LayerGame::of_play_msg_fail_moves_out() { note("fail_moves_out"); }

void LayerGame::of_play_msg_fail_time_out() { note("fail_time_out"); }

void LayerGame::of_play_msg_fail_no_way() { note("fail_no_way"); }

void LayerGame::of_play_msg_fail_bomb_timer() {}

void LayerGame::of_play_msg_no_match() { note("no_match"); }

void LayerGame::of_play_msg_rand() {
    ++praise_index;
    note("praise");
}

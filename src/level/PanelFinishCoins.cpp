// The result panel's coin award: the next button, the chunked count-up into the wallet and the
// double-coins video.
#include "level/PanelFinish.h"

#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/Node.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "level/LayerGame.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "play/EffectGame.h"

#include <cstdlib>

namespace {

// The cast yields null both for a missing node and for a node that is no button, so layouts that
// lack one of the names are accepted silently.
void disable_button(eng::Node* root, const char* name) {
    if (auto* button = dynamic_cast<eng::Button*>(PUI::of_find_by_name(root, name)))
        button->set_enabled(false);
}

// Reads the number back from the label's own text: "120" gives 120, and text that does not start
// with a number gives 0.
int64_t shown_number(eng::Node* label) {
    return std::strtoll(PUI::of_get_string(label).c_str(), nullptr, 10);
}

}  // namespace

// Reached from the next buttons, from a double video that brought no reward and from the end of
// the doubling count. It starts the payment, and on_next_do follows once the last chunk has
// landed.
void PanelFinish::on_next() {
    for (const char* name : {"button_double", "button_next_button", "button_open_box"})
        disable_button(node_result, name);
    PUI::of_hide_allchildren(node_result, "button_double");
    PUI::of_hide_allchildren(node_result, "button_next_button");
    // While the doubling counts up the call is refused, because coin_award is still growing;
    // on_double_add_one calls again when it is done. next_pressed lets the payment start once.
    if (doubling || next_pressed || menu_closed) return;
    next_pressed = true;
    if (g != nullptr) g->play_sound("music/sound_button_clicked.mp3");
    if (eng::Node* text = PUI::of_find_by_name(node_result, "sp_text_continue"))
        text->set_visible(false);
    // With nothing to pay no chunk would ever land to trigger on_next_do, so it is called
    // directly.
    if (coin_award < 1)
        on_next_do();
    else
        of_play_add_coin();
}

// Schedules the chunks without touching coin_award. The landings subtract from it, and the leave
// sequence starts when it falls below 1, so the chunks must add up to the whole award.
void PanelFinish::of_play_add_coin() {
    if (layer_game == nullptr) return;
    const std::vector<int64_t> chunks = finish_coin_chunks(coin_award);
    for (size_t k = 0; k < chunks.size(); ++k) {
        const long n = static_cast<long>(chunks[k]);
        // The starts are staggered by 0.1 s: the first chunk goes at 0.1 s, the third at 0.3 s.
        layer_game->of_run_step(0.1f * static_cast<float>(k + 1), [this, n] {
            if (is_live()) of_play_add_coin_begin(n);
        });
    }
}

// Start of one chunk's flight. The label drops here, while the wallet rises in
// of_play_add_coin_end when the coin arrives.
void PanelFinish::of_play_add_coin_begin(long n) {
    if (menu_closed) return;
    eng::Node* target = PUI::of_find_by_name(node_result, "node_coin_effect");
    eng::Node* coin = PUI::of_find_by_name(node_result, "sp_coin");
    if (target != nullptr && coin != nullptr) {
        // The coin's position is relative to its parent and the flight needs it relative to the
        // target, so it goes through world space.
        eng::Vec2 from = coin->position();
        if (eng::Node* parent = coin->parent()) from = parent->convert_to_world_space(from);
        from = target->convert_to_node_space(from);
        EffectGame::of_play_coin_add_one(target, from, eng::Vec2(0, 0),
                                         eng::CallFunc::create([this, n] {
                                             if (is_live()) of_play_add_coin_end(n);
                                         }),
                                         false);
    } else {
        // Without the flight's nodes the chunk lands at once, so the wallet still gets it.
        of_play_add_coin_end(n);
    }
    eng::Node* label = PUI::of_find_by_name(node_result, "label_coin_award");
    // The label keeps its own countdown, apart from coin_award, which changes on landing. A label
    // of 25 and a chunk of 10 leave 15; at zero or below the coin icon is hidden and the text
    // stays.
    const int64_t left = shown_number(label) - n;
    if (left > 0)
        PUI::of_set_string(label, PF::tostring(left));
    else if (coin != nullptr)
        coin->set_visible(false);
}

// Credits one landed chunk. After on_menu it must do nothing, since on_menu has already paid the
// remainder.
void PanelFinish::of_play_add_coin_end(long n) {
    if (menu_closed || g == nullptr) return;
    coin_arrivals += 1;
    if (g->magic != nullptr) g->magic->pub_money1 += n;
    of_refresh_coin_count();
    if (eng::Node* target = PUI::of_find_by_name(node_result, "node_coin_effect"))
        PUI::of_create_movie_by_csb_once(target, "csb_effect1/effect_collect.csb", 0, 0, 1, 0.5f);
    coin_award -= n;
    // If 25 lands as 10, 10 and 5, coin_award goes 15, 5, 0, and just the last landing saves the
    // wallet and leads on to on_next_do.
    if (coin_award < 1) {
        if (g->magic != nullptr) g->magic->of_save();
        of_later(0.68f, &PanelFinish::on_next_do);
    }
    if (coin_arrivals == 1) g->play_sound("music/sound_coin_add_much.mp3");
}

void PanelFinish::on_video_ad_doublecoin() {
    PFJava::of_set_page("doubleCoins");
    // A double already used, a started payment or a video still awaiting its answer each rule out
    // a new video.
    if (double_used || next_pressed || VideoPoll::is_pending() || !PFJava::of_vedio_can_play())
        return;
    if (g != nullptr) g->video_count += 1;
    PFJava::of_static_call_umeng_use("vedio", 1, 100);
    PFJava::of_static_of_SarvoAnalysis_more_log("T0O", "I:doubleCoins;R:1;E:1;S:1");
    LayerGame* game = layer_game;
    // The callback goes through the captured game and compares the panel's address before it uses
    // any member, so a replaced panel is not touched.
    VideoPoll::of_start(game, [this, game](bool rewarded) {
        // The scene keeps its panel until it closes; an answer after that has nobody to pay.
        if (game->closing() || game->panel_finish.get() != this) return;
        on_video_ad_doublecoin_waiting(rewarded);
    });
}

// Without a reward the panel does not return to the choice: it goes on as if next had been pressed
// and pays the single award.
void PanelFinish::on_video_ad_doublecoin_waiting(bool rewarded) {
    if (rewarded)
        on_double();
    else
        on_next();
}

// Begins the doubling but pays nothing; the wallet is filled by the on_next call that ends the
// count.
void PanelFinish::on_double() {
    if (next_pressed || double_used || menu_closed) return;
    double_used = true;
    doubling = true;
    // Fixed before coin_award starts to grow, so that on_menu can pay the full amount if the
    // dialog closes halfway: an award of 20 stores 40 here.
    double_total = coin_award * 2;
    for (const char* name :
         {"button_double", "button_next", "button_next_button", "button_open_box"})
        disable_button(node_result, name);
    PUI::of_hide_allchildren(node_result, "button_double");
    PUI::of_hide_allchildren(node_result, "button_next_button");
    if (eng::Node* text = PUI::of_find_by_name(node_result, "sp_text_continue"))
        text->set_visible(false);
    PUI::of_set_string(PUI::of_find_by_name(node_result, "label_coin_award"),
                       PF::tostring(coin_award));
    const long n = static_cast<long>(coin_award);
    if (layer_game != nullptr) {
        layer_game->of_run_step(0.6f, [this, n] {
            if (is_live()) on_double_add_one(n);
        });
    }
    TiloAchievement::of_add_key(TiloAchievement::kCountAd);
    if (g != nullptr) {
        g->play_sound("music/sound_button_clicked.mp3");
        g->of_track_function("n_video_all");
        g->of_track_function("n_video_succ_double");
        g->play_sound("music/sound_buy_magic.mp3");
    }
    disable_button(node_result, "button_double");
}

// Adds one coin and reschedules itself with n - 1. An award of 20 takes 20 calls, 0.05 s apart,
// and ends with coin_award at 40.
void PanelFinish::on_double_add_one(long n) {
    if (menu_closed) return;
    coin_award += 1;
    eng::Node* label = PUI::of_find_by_name(node_result, "label_coin_award");
    PUI::of_set_string(label, PF::tostring(coin_award));
    eng::Node* holder = label != nullptr ? label->parent() : nullptr;
    if (holder != nullptr && holder->parent() != nullptr) {
        PUI::of_create_movie_by_csb_once(holder->parent(), "csb_effect1/effect_collect.csb",
                                         holder->position().x, holder->position().y, 100, 0.5f);
    }
    if (g != nullptr) g->play_sound("music/sound_coin_add.mp3");
    if (layer_game == nullptr) return;
    if (n > 1) {
        layer_game->of_run_step(0.05f, [this, n] {
            if (is_live()) on_double_add_one(n - 1);
        });
        return;
    }
    // Must be cleared before on_next runs, or its guard would refuse the call. If the dialog
    // closes in the half second between, on_menu pays coin_award, which has reached the doubled
    // sum.
    doubling = false;
    of_later(0.5f, &PanelFinish::on_next);
}

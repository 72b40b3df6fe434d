/*
 * Keeps a level's goals and the progress towards them in two arrays that share one goal index, and
 * turns cell changes into points, progress and icons. The goals are set in two steps: of_init
 * reads the level text, then of_init_by_screen corrects them from the finished board and builds
 * the target list. During play, of_cal_any compares a cell before and after a hit, while
 * of_cal_big counts combined tools. The icon methods repeat the same comparisons without changing
 * any count, so a rule changed on one side has to be changed on the other. is_passed and the list
 * methods only read the arrays.
 */
#include "board/TiloTarget.h"

#include <algorithm>
#include <utility>

#include "board/TiloBoardSettings.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "foundation/PF.h"

namespace {

// Level-text keys of the goals read from the text, by goal index.
struct GoalKey {
    // Position in both goal and progress.
    int index;
    const char* key;
};
// Goals 2, 31 and 37 to 46 have no key here because of_init_by_screen sets them. The order of the
// rows does not matter, as each one writes only its own index.
constexpr GoalKey kGoalKeys[] = {
    {1, "target_score"},
    {3, "target_s0"},
    {4, "target_s1"},
    {5, "target_s2"},
    {6, "target_s3"},
    {7, "target_s4"},
    {8, "target_s5"},
    {9, "target_s6"},
    {10, "target_s7"},
    {12, "target_s12"},
    {13, "target_s13"},
    {14, "target_line"},
    {15, "target_bomb"},
    {16, "target_same"},
    {17, "target_line_line"},
    {18, "target_bomb_bomb"},
    {19, "target_bomb_line"},
    {20, "target_same_same"},
    {21, "target_same_line"},
    {22, "target_same_bomb"},
    {23, "target_stone_0"},
    {24, "target_stone_1"},
    {25, "target_stone_10"},
    {26, "target_stone_20"},
    {27, "target_movestone"},
    {28, "target_chocolate"},
    {29, "target_lock"},
    {30, "target_oil"},
    {32, "target_firefly"},
    {33, "target_move_static_stone"},
    {34, "target_hard_move_stone"},
    {36, "target_bottle"},
    {35, "target_hardstone1"},
    {47, "target_bigstone_type1"},
    {48, "target_bigstone_type2"},
    {49, "target_bigstone_type3"},
    {50, "target_bigstone_type4"},
    {51, "target_bigstone_type5"},
    {52, "target_bigstone_type6"},
    {53, "target_bigstone_type7"},
    {54, "target_bigstone_type8"},
};

// Display order of the targets with their icons. The bottle comes before the hard stone.
struct ShownTarget {
    int index;
    const char* icon;
};
// of_get_target_list follows this order, and so do the numbers from of_cal_target_left_all; a goal
// without a row here never shows up in either.
constexpr ShownTarget kDisplay[] = {
    {1, "target_score.png"},
    {2, "jelly1.png"},
    {3, "f0.png"},
    {4, "f1.png"},
    {5, "f2.png"},
    {6, "f3.png"},
    {7, "f4.png"},
    {8, "f5.png"},
    {9, "f6.png"},
    {10, "f7.png"},
    {12, "f12.png"},
    {13, "f13.png"},
    {14, "target_line.png"},
    {15, "target_bomb.png"},
    {16, "target_same.png"},
    {17, "target_line_line.png"},
    {18, "target_bomb_bomb.png"},
    {19, "target_bomb_line.png"},
    {20, "target_same_same.png"},
    {21, "target_same_line.png"},
    {22, "target_same_bomb.png"},
    {23, "target_stone1.png"},
    {24, "stone_oil.png"},
    {25, "target_stone_10.png"},
    {26, "target_stone_20.png"},
    {27, "move_stone1.png"},
    {28, "chocolate1.png"},
    {29, "lock1.png"},
    {30, "oil1.png"},
    {31, "target_bear.png"},
    {32, "target_firefly.png"},
    {33, "target_move_static_stone.png"},
    {34, "target_hard_move_stone.png"},
    {36, "target_bottle.png"},
    {35, "hardstone1.png"},
    {37, "footcloth.png"},
    {38, "target_collect1.png"},
    {39, "target_collect2.png"},
    {40, "target_collect3.png"},
    {41, "target_collect4.png"},
    {42, "target_collect5.png"},
    {43, "target_collect6.png"},
    {44, "target_collect7.png"},
    {45, "target_collect8.png"},
    {46, "target_collect9.png"},
    {47, "target_bigstone_type1.png"},
    {48, "target_bigstone_type2.png"},
    {49, "target_bigstone_type3.png"},
    {50, "target_bigstone_type4.png"},
    {51, "target_bigstone_type5.png"},
    {52, "target_bigstone_type6.png"},
    {53, "target_bigstone_type7.png"},
    {54, "target_bigstone_type8.png"},
};

constexpr const char* kColourIcons[8] = {"f0.png", "f1.png", "f2.png", "f3.png",
                                         "f4.png", "f5.png", "f6.png", "f7.png"};
// Index 0 is a filler so that collect kinds 1 to 9 can be used as indexes directly.
constexpr const char* kCollectIcons[10] = {
    "",
    "target_collect1.png",
    "target_collect2.png",
    "target_collect3.png",
    "target_collect4.png",
    "target_collect5.png",
    "target_collect6.png",
    "target_collect7.png",
    "target_collect8.png",
    "target_collect9.png",
};

// Symbol 8 is a tile as well but has no colour, so it advances none of the goals 3 to 10.
bool is_colour(int s) { return s >= 0 && s <= 7; }

// Only a negative symbol counts; a cell that went from one symbol to another was not emptied.
bool emptied(const TiloCell& after) { return after.symbol < 0; }

// A bomb that took its first blast and stays on the board, armed.
bool is_first_bomb_blast(const TiloCell& before, const TiloCell& after) {
    // For example, bomb_state goes from 1 to 2 or from 3 to 4 while the tile keeps a colour and
    // tool 4. As the tile must still be there, this can't be true together with emptied().
    return is_colour(before.symbol) && before.tool == 4 &&
           (before.bomb_state == 1 || before.bomb_state == 3) && is_colour(after.symbol) &&
           after.tool == 4 && (after.bomb_state == 2 || after.bomb_state == 4);
}

// States 2 and 4 are those left by the first blast, so a bomb emptied in state 1 or 3 doesn't
// count as fired.
bool is_fired_bomb(const TiloCell& before) {
    return before.tool == 4 && (before.bomb_state == 2 || before.bomb_state == 4);
}

// Goal index of an emptied stone by its kind, 0 when it counts for none.
int stone_goal(int subtype) {
    switch (subtype) {
        case 0:
            return 23;
        case 1:
            return 24;
        case 10:
            return 25;
        case 20:
            return 26;
        case 60:
            return 35;
        default:
            return 0;
    }
}

// Goal index of an emptied moving obstacle by its kind, 0 for a bug.
int moving_goal(int move_type) {
    switch (move_type) {
        case 0:
            return 27;
        case 2:
            return 33;
        case 3:
            return 34;
        case 4:
            return 36;
        default:
            return 0;
    }
}

// The big stone's anchor, the only cell holding the big stone's hits.
bool is_bigstone_anchor(const TiloCell& before) {
    return before.subtype == 100 && before.bigstone_anchor != 0 && before.bigstone_type >= 1;
}

// Covers the same subtypes as stone_goal, so that an icon appears just when progress is made. Null
// means no icon.
const char* stone_icon(int subtype) {
    switch (subtype) {
        case 0:
            return "target_stone1.png";
        case 1:
            return "stone_oil.png";
        case 10:
            return "target_stone_10.png";
        case 20:
            return "target_stone_20.png";
        case 60:
            return "hardstone1.png";
        default:
            return nullptr;
    }
}

// The counterpart of moving_goal, with null for a bug; the two switches must list the same kinds.
const char* moving_icon(int move_type) {
    switch (move_type) {
        case 0:
            return "move_stone1.png";
        case 2:
            return "target_move_static_stone.png";
        case 3:
            return "target_hard_move_stone.png";
        case 4:
            return "target_bottle.png";
        default:
            return nullptr;
    }
}

}  // namespace

// The goals that depend on the board are not ready yet after this; of_init_by_screen has to
// follow.
TiloTarget::TiloTarget(std::string level_text) { of_init(level_text); }

TiloTarget::~TiloTarget() = default;

void TiloTarget::of_init(const std::string& level_text) {
    for (const GoalKey& k : kGoalKeys) goal[k.index] = PF::to_long(PF::key(level_text, k.key));

    // Only the top threshold is read; the lower two are its fixed shares.
    star_score[3] = PF::to_long(PF::key(level_text, "target_score_star3"));
    // The cast drops the fraction: a top threshold of 1001 gives 400 and 700.
    star_score[1] = static_cast<std::int64_t>(0.4 * static_cast<double>(star_score[3]));
    star_score[2] = static_cast<std::int64_t>(0.7 * static_cast<double>(star_score[3]));

    // Any setting other than 2 falls back to type 1.
    score_type = TiloBoardSettings::shared().game_score_type == 2 ? 2 : 1;
}

// Must run after of_init, because the goals read from the text are passed on to the board here.
// Carpet is the one goal whose progress is set as well, from the carpet already counted on the
// board.
void TiloTarget::of_init_by_screen(const TiloScreen& screen, const std::string& level_text) {
    goal[2] = screen.of_cal_jelly();
    goal[31] = screen.of_cal_bear();
    goal[37] = screen.of_cal_target_footcloth();
    progress[37] = screen.of_cal_footcolth_real();

    screen.of_cal_target_chocolate(level_text, goal[28]);
    screen.of_cal_target_firefly(level_text, goal[32]);
    screen.of_cal_target_hardstone1(level_text, goal[35]);
    screen.of_cal_target_lock(level_text, goal[29]);
    screen.of_cal_target_movestone(level_text, goal[27]);
    screen.of_cal_target_move_static_stone(level_text, goal[33]);
    screen.of_cal_target_hard_move_stone(level_text, goal[34]);
    screen.of_cal_target_bottle(level_text, goal[36]);
    screen.of_cal_target_oil(level_text, goal[30]);
    screen.of_cal_target_stone_0(level_text, goal[23]);
    screen.of_cal_target_stone_1(level_text, goal[24]);
    screen.of_cal_target_stone_10(level_text, goal[25]);
    screen.of_cal_target_stone_20(level_text, goal[26]);
    // Collect kind k has goal 37 + k, so kinds 1 to 9 fill goals 38 to 46.
    for (int k = 1; k <= 9; ++k) goal[37 + k] = screen.of_cal_target_collect(k, goal[37 + k]);

    // Bears sit on jelly: the bears are the target, not the jelly under them.
    if (goal[31] >= 1) goal[2] = 0;

    // Built only after all goals are settled, since the list leaves out goals below 1.
    target_list = of_get_target_list();
    // The score is a target of its own only on a level without any other.
    if (target_list.size() >= 2 && goal[1] >= 1) {
        // With a score goal of 5000 and a goal of 20 tiles the list has two entries, so the score
        // goal is dropped. The list is then built again because the first one still holds the
        // score entry.
        goal[1] = 0;
        target_list = of_get_target_list();
    }
}

// Returns the points for one cell change and advances the goals it serves. It must be called once
// per change, as a second call with the same pair counts everything twice. Several parts can add
// up for one cell, such as jelly, lock and the tile itself.
std::int64_t TiloTarget::of_cal_any(const TiloCell& before, const TiloCell& after) {
    std::int64_t points = 0;
    const int sym = before.symbol;
    if (before.jelly >= 1) {
        // Each hit that thins the jelly scores, but the goal moves only when none is left: 2 to 1
        // gives 1000 points and no progress.
        points = after.jelly < before.jelly ? 1000 : 0;
        if (after.jelly == 0) ++progress[2];
    }
    if (before.bear >= 1 && after.bear == 0) {
        points += 1000;
        ++progress[31];
    }
    // Points are given per layer, so a lock going from 2 to 0 gives 200. The lock and oil goals
    // are counted separately further down, once per cell, when the last layer goes.
    points += 100 * static_cast<std::int64_t>(before.lock - after.lock);
    points += 100 * static_cast<std::int64_t>(before.oil - after.oil);

    if (sym == 9) {
        // Hits score even if the stone stays; its goal moves only once the cell is empty.
        points += 100 * static_cast<std::int64_t>(before.hits - after.hits);
        const int index = stone_goal(before.subtype);
        if (emptied(after) && index != 0) ++progress[index];
    } else if (sym == 10) {
        points += 200 * static_cast<std::int64_t>(before.chocolate - after.chocolate);
        if (emptied(after)) ++progress[28];
    } else if (sym == 11) {
        points += 100 * static_cast<std::int64_t>(before.move_hits - after.move_hits);
        const int index = moving_goal(before.move_type);
        if (emptied(after) && index != 0) ++progress[index];
    } else if (sym == 12 || sym == 13) {
        // Fruit brings progress but no points of its own.
        if (emptied(after)) ++progress[sym];
    } else if (sym >= 0 && sym <= 8) {
        if (emptied(after)) {
            // A coloured tile with a tool serves two goals at once. Symbol 0 with tool 1, emptied
            // at move_clear_steps 3, advances goals 3 and 14 and gives 500 + 60 points.
            if (is_colour(sym)) ++progress[3 + sym];
            if (before.tool == 1 || before.tool == 2) {
                points += 500;
                ++progress[14];
            } else if (before.tool == 5) {
                points += 1500;
                ++progress[16];
            } else if (is_fired_bomb(before)) {
                // Only a bomb that has had its first blast counts here. One emptied earlier
                // advances its colour and gets the step points, nothing more.
                points += 1000;
                ++progress[15];
            } else if (before.tool == 10) {
                points += 1000;
            }
            points += 20 * move_clear_steps;
        } else if (is_first_bomb_blast(before, after)) {
            // The tile stays but its colour is counted already, and once more when the bomb is
            // emptied later. A bomb of symbol 2 can thus advance goal 5 twice.
            ++progress[3 + sym];
        }
    }

    if (before.lock >= 1 && after.lock <= 0) ++progress[29];
    if (before.oil >= 1 && after.oil <= 0) ++progress[30];

    if (sym == 9) {
        if (before.subtype == 50 && after.hits < before.hits) {
            // Counted per hit, so going from 3 to 1 adds 2 to goal 32. These points come on top of
            // the 100 per hit given to every stone above, which makes 400 in this example.
            const std::int64_t lost = before.hits - after.hits;
            progress[32] += lost;
            points += 100 * lost;
        } else if (is_bigstone_anchor(before) && after.bigstone_hits < before.bigstone_hits) {
            const std::int64_t lost = before.bigstone_hits - after.bigstone_hits;
            points += 100 * lost;
            // Type 3 losing two hits adds 2 to goal 49. Types above 8 still score but have no
            // goal, and the test keeps the index within 54.
            if (before.bigstone_type <= 8) progress[46 + before.bigstone_type] += lost;
        }
    }

    if (before.collect >= 1 && before.collect <= 9 && after.collect <= 0) {
        ++progress[37 + before.collect];
    }
    return points;
}

// Another way to score the same change, by colour tiles and cascades alone. It leaves progress
// untouched, so the goals still depend on of_cal_any. The result is both written to points,
// replacing what was there, and returned.
std::int64_t TiloTarget::of_cal_score_alternative(const TiloCell& before, const TiloCell& after,
                                                  std::int64_t& points) {
    // The bonus stops growing at eight cascades. With three it is 150, so a plain tile gives 250
    // and one with a tool 450.
    const std::int64_t bonus = std::min<std::int64_t>(50 * move_cascades, 400);
    if (!is_colour(before.symbol)) {
        points = 0;
    } else if (emptied(after)) {
        points = (before.tool >= 1 && before.tool <= 10 ? 300 : 100) + bonus;
    } else {
        points = is_first_bomb_blast(before, after) ? 100 + bonus : 0;
    }
    return points;
}

// Some combinations also count for the single tools in them: action 4 advances the bomb and line
// goals besides its own, action 7 the bomb goal. The result is true even for an action that counts
// nothing.
bool TiloTarget::of_cal_big(ClearAction action) {
    switch (action) {
        case 2:
            ++progress[17];
            break;
        case 3:
            ++progress[18];
            break;
        case 4:
            ++progress[19];
            ++progress[15];
            ++progress[14];
            break;
        case 6:
            ++progress[21];
            break;
        case 7:
            ++progress[22];
            ++progress[15];
            break;
        case 8:
            ++progress[20];
            break;
        default:
            break;
    }
    return true;
}

// Goals below 1 are not part of the level and are skipped, so a level without goals is passed at
// once.
bool TiloTarget::is_passed() const {
    for (int i = 1; i <= kGoalCount; ++i) {
        if (goal[i] >= 1 && progress[i] < goal[i]) return false;
    }
    return true;
}

std::vector<std::int32_t> TiloTarget::of_cal_target_left_all() {
    const TiloTargetList list = of_get_target_list();
    std::vector<std::int32_t> left;
    left.reserve(list.size());
    for (const auto& t : list) {
        // A goal that was overshot, such as 23 of 20, leaves 0 and not -3. Reached goals keep
        // their place in the result, so positions stay the same throughout a level.
        const std::int64_t rest = std::max<std::int64_t>(0, *t->goal - *t->progress);
        left.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(rest, INT32_MAX)));
    }
    return left;
}

// The entries point into this object's own arrays, so they follow later progress but must not
// outlive the object.
TiloTargetList TiloTarget::of_get_target_list() {
    TiloTargetList list;
    for (const ShownTarget& t : kDisplay) {
        if (goal[t.index] < 1) continue;
        auto one = std::make_unique<TiloTargetSingle>();
        one->icon = t.icon;
        one->goal = &goal[t.index];
        one->progress = &progress[t.index];
        // Unlike the two pointers, this is worked out once and goes stale as progress moves on; a
        // new list is needed to refresh it.
        one->done = progress[t.index] >= goal[t.index];
        list.push_back(std::move(one));
    }
    return list;
}

// The cases mirror of_cal_big, with one icon for each goal that it advances.
std::vector<std::string> TiloTarget::of_get_target_play_imgs_big(ClearAction action) const {
    switch (action) {
        case 2:
            return {"target_line_line.png"};
        case 3:
            return {"target_bomb_bomb.png"};
        case 4:
            return {"target_bomb_line.png", "target_bomb.png", "target_line.png"};
        case 6:
            return {"target_same_line.png"};
        case 7:
            return {"target_same_bomb.png", "target_bomb.png"};
        case 8:
            return {"target_same_same.png"};
        default:
            return {};
    }
}

std::vector<std::string> TiloTarget::of_get_target_play_imgs_symbol(const TiloCell& before,
                                                                    const TiloCell& after) const {
    std::vector<std::string> icons;
    of_get_target_play_imgs_symbol(before, after, icons);
    return icons;
}

// Clears the caller's vector first, so icons from an earlier cell do not pile up. Whether the
// level has the goal is not checked: the icons tell what was cleared, not what was asked for.
void TiloTarget::of_get_target_play_imgs_symbol(const TiloCell& before, const TiloCell& after,
                                                std::vector<std::string>& icons) const {
    icons.clear();
    const int sym = before.symbol;

    if (before.jelly > 0 && after.jelly == 0) icons.emplace_back("jelly1.png");
    if (before.bear > 0 && after.bear == 0) icons.emplace_back("target_bear.png");
    if (sym >= 0 && sym <= 8 && emptied(after)) {
        if (is_colour(sym)) icons.emplace_back(kColourIcons[sym]);
        if (before.tool == 1 || before.tool == 2) {
            icons.emplace_back("target_line.png");
        } else if (is_fired_bomb(before)) {
            icons.emplace_back("target_bomb.png");
        } else if (before.tool == 5) {
            icons.emplace_back("target_same.png");
        }
    }
    // This can't repeat the colour icon added above, because that one needs an emptied cell and
    // this one a tile that stayed.
    if (is_first_bomb_blast(before, after)) icons.emplace_back(kColourIcons[sym]);
    if ((sym == 12 || sym == 13) && emptied(after)) {
        icons.emplace_back(sym == 12 ? "f12.png" : "f13.png");
    }
    if (sym == 9 && emptied(after)) {
        if (const char* icon = stone_icon(before.subtype)) icons.emplace_back(icon);
    }
    if (sym == 10 && emptied(after)) icons.emplace_back("chocolate1.png");
    if (sym == 11 && emptied(after)) {
        if (const char* icon = moving_icon(before.move_type)) icons.emplace_back(icon);
    }
    if (before.lock > 0 && after.lock < 1) icons.emplace_back("lock1.png");
    if (before.oil > 0 && after.oil < 1) icons.emplace_back("oil1.png");
    if (sym == 9) {
        if (before.subtype == 50) {
            // One icon per hit lost: from 3 to 1 the loop runs for 1 and 2.
            for (int i = after.hits; i < before.hits; ++i) {
                icons.emplace_back("target_firefly.png");
            }
        } else if (is_bigstone_anchor(before)) {
            const std::string name =
                "target_bigstone_type" + std::to_string(before.bigstone_type) + ".png;";
            // Each hit lost gives the image name, a semicolon and a hit number. Type 2 going from
            // 3 hits to 1 yields "target_bigstone_type2.png;1" and "target_bigstone_type2.png;2",
            // so a reader of the list has to split the entry at the semicolon.
            for (int i = after.bigstone_hits; i < before.bigstone_hits; ++i) {
                icons.push_back(name + std::to_string(i));
            }
        }
    }
    // The range test also keeps the index inside kCollectIcons.
    if (before.collect >= 1 && before.collect <= 9 && after.collect <= 0) {
        icons.emplace_back(kCollectIcons[before.collect]);
    }
}

// The targets row of the top panel: one slot per listed target with its amount still to collect
// or a check mark, the flights of collected icons from the board to their target, the progress
// bottle, the escaped bugs' mark and the delay the result waits for the last flights.
#include "level/PanelUp.h"

#include "board/TiloTarget.h"
#include "engine/Animate.h"
#include "engine/BitmapText.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/JumpBy.h"
#include "engine/LayoutLoader.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/RotateTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "events/TiloCompetition.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "level/TargetFlight.h"
#include "manager/TiloManager.h"
#include "play/PanelGame.h"
#include "play/SpriteTilo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Indexed by the number of targets less one; the last row also serves an empty list and more than
// four targets.
constexpr const char* kRows[] = {"node_one_targets", "node_two_targets", "node_three_targets",
                                 "node_four_targets"};
constexpr char kSlotStem[] = "sp_target_single_";
constexpr int kLastSlot = 4;  // a sixth and later target share the fifth slot
// The icons a name is told apart by, as views: a comparison tests the lengths first, and most
// names asked about differ in length (each collected piece's name meets several of them).
constexpr std::string_view kScoreIcon = "target_score.png";
constexpr std::string_view kCarpetIcon = "footcloth.png";
constexpr std::string_view kLineIcon = "target_line.png";
constexpr std::string_view kBearIcon = "target_bear.png";
constexpr std::string_view kFireflyIcon = "target_firefly.png";
constexpr char kFactoryBack[] = "batch_back_128.png";
constexpr char kBottleLayout[] = "csb_ui999/ui_game/bottle/effect_node_progress.csb";

TiloTarget* targets() { return g != nullptr ? g->target.get() : nullptr; }

// Points into the live targets object, so it is fetched anew for each call and not kept.
const TiloTargetList* target_list() {
    TiloTarget* t = targets();
    return t != nullptr ? &t->target_list : nullptr;
}

// Goal and progress are read through pointers at each call, so the values are current. A missing
// pointer counts as 0, and a target with neither reads as done.
int64_t goal_of(const TiloTargetSingle& t) { return t.goal != nullptr ? *t.goal : 0; }
int64_t progress_of(const TiloTargetSingle& t) { return t.progress != nullptr ? *t.progress : 0; }

bool is_factory(std::string_view icon) { return icon == "f12.png"sv || icon == "f13.png"sv; }
bool is_stone_group(std::string_view icon) {
    return icon == "target_stone_20.png"sv || icon == "target_stone_10.png"sv;
}

// Meant for names that passed is_factory, as any name but f12.png gets the f13 movie.
std::string factory_movie(const std::string& icon) {
    return icon == "f12.png" ? "csb_symbol_spine1/factory/QW_f12.csb"
                             : "csb_symbol_spine1/factory/QW_f13.csb";
}

// Icons drawn a little smaller in their slot.
bool shown_smaller(const std::string& icon) {
    for (const char* small : {"oil1.png", "lock1.png", "jelly1.png", "stone_oil.png",
                              "footcloth.png", "target_stone1.png", "target_stone_10.png"})
        if (icon == small) return true;
    return false;
}

float draw_share() { return static_cast<float>(PRandom::below(10000)) / 10000; }

void play_sound(const char* sound) {
    if (g != nullptr) g->play_sound(sound);
}

// The texts of a collected piece's arrival, built once: one plays for every piece that lands.
const std::string& collect_sound() {
    static const std::string text = "music/sound_target_collect.mp3";
    return text;
}
const std::string& collect_movie() {
    static const std::string text = "csb_effect1/effect_collect.csb";
    return text;
}

// A node's position in the space of another node.
eng::Vec2 position_in(eng::Node* node, eng::Node* space) {
    eng::Node* parent = node->parent();
    const eng::Vec2 world =
        parent != nullptr ? parent->convert_to_world_space(node->position()) : node->position();
    // Both spaces are joined through world coordinates, so the node and the space may hang in
    // different branches of the scene.
    return space->convert_to_node_space(world);
}

// a + b, held at the 64-bit ends instead of overflowing.
int64_t add_saturated(int64_t a, int64_t b) {
    // The limit is tested by subtraction, which cannot overflow for a positive b. With a five
    // below the maximum and b = 10, a exceeds maximum - 10, so the maximum is returned.
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b)
        return std::numeric_limits<int64_t>::max();
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b)
        return std::numeric_limits<int64_t>::min();
    return a + b;
}

// Writes a slot's amount. Every clear pass refreshes the row (the carpet's count and the score
// goal), mostly to the texts the labels show: after the first write, which sets the label (a
// layout's own text may come with another size), a label already showing the text is left as it
// is. Its size follows from its text alone.
void show_count(TargetItem& item, int64_t n) {
    if (item.label_count == nullptr) return;
    const std::string text = std::to_string(n);
    if (item.label_written && item.label_count->string() == text) return;
    item.label_count->set_string(text);
    item.label_written = true;
}

}  // namespace

int panel_up_bottle_level(const std::vector<std::pair<int64_t, int64_t>>& goal_progress) {
    // Summed in 64 bits, saturating: goals a level text makes large never wrap the sums.
    int64_t goals = 0, progress = 0;
    // Held at 2, because level 3 is reserved for the case where every goal is met.
    int done = 0;
    bool all_done = true;
    for (const auto& [goal, got] : goal_progress) {
        goals = add_saturated(goals, goal);
        progress = add_saturated(progress, got);
        if (got >= goal)
            done = std::min(done + 1, 2);
        else
            all_done = false;
    }
    // An empty list also ends here with 3, as nothing cleared the flag; the panel asks only when
    // its row has targets.
    if (all_done) return 3;
    const double total_goal = static_cast<double>(goals),
                 total_progress = static_cast<double>(progress);
    int level = done;
    // The 30 % step matters only while no goal is met, since one met goal already gives level 1.
    // Goals 10 and 20 with progress 4 and 6 sum to 10 of 30, which is above 9, so the level is 1.
    if (done == 0) level = total_progress > 0.3 * total_goal ? 1 : 0;
    // Goals 10 and 20 with progress 10 and 9 have one goal met, but 19 is above 18, 60 % of 30, so
    // the level rises from 1 to 2.
    if (level <= 1 && total_progress > 0.6 * total_goal) level = 2;
    return level;
}

// Equal sizes let one index serve both the targets and the shown items. An empty row is not ready,
// so its users return before touching either list.
bool PanelUp::row_ready() const {
    const TiloTargetList* list = target_list();
    return list != nullptr && !target_items.empty() && target_items.size() == list->size();
}

void PanelUp::of_init_target() {
    // All rows start hidden, then just the one that fits the number of targets is shown.
    for (const char* row : kRows)
        if (eng::Node* node = PUI::of_find_by_name(node_root, row)) node->set_visible(false);
    const TiloTargetList* list = target_list();
    const size_t n = list != nullptr ? list->size() : 0;
    // One to three targets take the row at n - 1; 0, 4 and more take the last. From here
    // node_targets is the chosen row, and the slots are searched under it.
    node_targets = PUI::of_find_by_name(node_root, kRows[n >= 1 && n <= 3 ? n - 1 : 3]);
    if (node_targets != nullptr) node_targets->set_visible(true);
    // Hides the slots past the last target: with three targets these are slots 3 and 4. From five
    // targets on, every slot is in use.
    if (n <= 4)
        for (size_t k = n; k <= kLastSlot; ++k)
            if (eng::Node* slot = PUI::of_find_by_name(node_targets, kSlotStem + std::to_string(k)))
                slot->set_visible(false);

    // Lets the row be built again without leaving items from an earlier build, which would break
    // the match by index.
    target_items.clear();
    for (size_t i = 0; i < n; ++i) {
        const std::string& icon = (*list)[i]->icon;
        // Targets 0 to 4 have their own slots, and target 6, for example, goes to slot 4.
        const size_t slot_index = std::min<size_t>(i, kLastSlot);
        eng::Node* slot =
            PUI::of_find_by_name(node_targets, kSlotStem + std::to_string(slot_index));
        TargetItem item;
        eng::Node* symbol = PUI::of_find_by_name(slot, "node_symbol");
        eng::Node* demo = PUI::of_find_by_name(symbol, "sp_target_single_demo");
        if (symbol != nullptr) {
            // The demo sprite marks where the icon belongs, so its position is read before it is
            // hidden.
            const eng::Vec2 at = demo != nullptr ? demo->position() : eng::Vec2(0, 0);
            // A factory is drawn as a plain backing frame with its looping movie laid on top, so
            // the icon name itself is not used as a frame.
            const std::string frame = is_factory(icon) ? kFactoryBack : icon;
            item.sp_icon = PUI::of_create_sprite_by_position_frame(symbol, at.x, at.y, frame, 0);
            if (demo != nullptr) demo->set_visible(false);
            symbol->setScale(0.4f);
            // This multiplies with the symbol's own 0.4, giving 0.352 on screen; a flight works
            // out its landing size from the same two scales.
            if (item.sp_icon != nullptr && shown_smaller(icon)) item.sp_icon->setScale(0.88f);
            if (item.sp_icon != nullptr && is_factory(icon))
                PUI::of_create_movie_by_csb_repeatforever(item.sp_icon, factory_movie(icon), 64, 64,
                                                          9, 1);
        }
        item.label_count = dynamic_cast<eng::BitmapText*>(PUI::of_find_by_name(slot, "label_real"));
        item.sp_right = PUI::of_find_by_name(slot, "sp_right");
        if (item.sp_right != nullptr) item.sp_right->set_visible(false);
        // Added even when some of its nodes were not found, since skipping one would shift every
        // later item away from its target.
        target_items.push_back(item);
    }
    // Every count is still -1 here, so each target other than the score takes its first amount
    // from goal less progress, and the empty name plays no part. It must follow the loop, as a
    // half-built row is not ready.
    of_refresh_target(true, "");
}

void PanelUp::of_refresh_target(bool recount, const std::string& name) {
    if (!row_ready()) return;
    const TiloTargetList& list = *target_list();
    for (size_t i = 0; i < list.size(); ++i) {
        const TiloTargetSingle& target = *list[i];
        TargetItem& item = target_items[i];
        // The score slot shows the goal itself and not what is left of it. Its count_shown is
        // never set and stays -1, which keeps it out of the wait for the last flights.
        if (target.icon == kScoreIcon) {
            show_count(item, goal_of(target));
            if (progress_of(target) >= goal_of(target) && item.sp_right != nullptr)
                item.sp_right->set_visible(true);
            continue;
        }
        if (!recount) continue;
        int64_t n = item.count_shown;
        // After the first count the number follows landings, not collection. With goal 20 and
        // progress 5 it shows 15; if three pieces are then collected, progress is 8 at once, but
        // the slot goes to 14, 13 and 12 as each icon arrives.
        if (n == -1) {
            n = goal_of(target) - progress_of(target);
        } else if (name == target.icon) {
            if (g != nullptr) g->play_sound(collect_sound());
            // The carpet takes its number from the targets again, as one landing need not stand
            // for exactly one unit.
            n = name == kCarpetIcon ? goal_of(target) - progress_of(target) : n - 1;
            if (item.sp_icon != nullptr) {
                const eng::Size size = item.sp_icon->content_size();
                PUI::of_create_movie_by_csb_once(item.sp_icon, collect_movie(), size.width / 2,
                                                 size.height / 2, 1, 1.2f);
                // A short shake that ends at angle 0, so the icon is upright again after it.
                item.sp_icon->run_action(eng::Sequence::create(eng::RotateTo::create(0.1f, 8),
                                                               eng::RotateTo::create(0.1f, -4),
                                                               eng::RotateTo::create(0.1f, 0)));
            }
        }
        item.count_shown = n;
        show_count(item, n);
        if (n < 1) {
            // Checked before the mark is shown below: the hidden mark is what tells that the
            // target was not full until now, so the sound plays once and not at each later
            // refresh.
            if (item.sp_right != nullptr && !item.sp_right->visible())
                play_sound("music/sound_target_full.mp3");
            if (item.sp_right != nullptr) item.sp_right->set_visible(true);
            if (item.label_count != nullptr) item.label_count->set_visible(false);
        } else {
            // Undoes the done look, which is needed when a recounted amount rises above 0 again.
            if (item.sp_right != nullptr) item.sp_right->set_visible(false);
            if (item.label_count != nullptr) item.label_count->set_visible(true);
        }
        // The bottle goes by real progress and not by the shown counts, so it can run ahead of the
        // numbers while icons are in the air.
        of_refresh_node_progress();
    }
}

std::vector<std::string> PanelUp::of_play_target_add(const std::vector<std::string>& names, int row,
                                                     int col, const TiloCell*) {
    std::vector<std::string> flown;
    PanelGame* board = layer_game != nullptr ? layer_game->panel_game.get() : nullptr;
    // Nothing can fly without a finished row to land in and an effects layer to fly on, so the
    // list returned is empty.
    if (!row_ready() || board == nullptr || board->layer_effect == nullptr) return flown;
    eng::Node* effects = board->layer_effect;
    const float cw = board->cell_width, ch = board->cell_height;
    const float tsx = board->tile_scale_x, tsy = board->tile_scale_y;
    // The middle of the cell in board units: row 3, column 2 with cells of 80 by 80 gives (200,
    // 280).
    const eng::Vec2 origin((static_cast<float>(col) + 0.5f) * cw,
                           (static_cast<float>(row) + 0.5f) * ch);
    // The row is tested before it is used as an index for the column test, so the order of these
    // conditions matters.
    const bool on_board = row >= 0 && col >= 0 &&
                          row < static_cast<int>(board->sp_symbol_matrix.size()) &&
                          col < static_cast<int>(board->sp_symbol_matrix[row].size());
    const TiloTargetList& list = *target_list();

    for (const std::string& entry : names) {
        // An entry is the icon, then optionally ';' and the piece's part (and more after another
        // ';'). Read in place: most pieces a pass clears meet no open target, and need no texts.
        const std::string_view whole = entry;
        // With no ';' the search gives npos, and substr then takes the whole entry. "a.png;2;x"
        // gives the name a.png and the part 2.
        const size_t cut = whole.find(';');
        const std::string_view name_in_entry = whole.substr(0, cut);
        std::string_view part_in_entry;
        if (cut != std::string_view::npos) {
            part_in_entry = whole.substr(cut + 1);
            part_in_entry = part_in_entry.substr(0, part_in_entry.find(';'));
        }

        // Done before the search for a target, so a cleared line counts for the competition even
        // on a level that has no line target.
        if (name_in_entry == kLineIcon && g != nullptr && g->level_never_passed &&
            g->competition != nullptr && g->competition->is_in_competing()) {
            g->competition->lines_pending += 1;
            PUI::of_create_movie_by_csb_once(effects,
                                             "csb_ui_ranking/line/effect_add_one_score.csb",
                                             origin.x, origin.y, 1, 0.5f);
        }

        // An index equal to the list's size stands for no match.
        size_t index = list.size();
        for (size_t i = 0; i < list.size(); ++i)
            if (progress_of(*list[i]) <= goal_of(*list[i]) && list[i]->icon == name_in_entry) {
                index = i;
                break;
            }
        // A name that meets no target sends nothing and is left out of the names returned.
        if (index == list.size() || target_items[index].sp_icon == nullptr) continue;
        // Real strings are made only now. The landing callback runs after this call has returned,
        // when views into the caller's list could point at nothing.
        const std::string name(name_in_entry), part(part_in_entry);

        // What kind of piece flies, told once: every cleared cell with a target sends one.
        const bool bear = name == kBearIcon;
        const bool firefly = name == kFireflyIcon;
        const bool factory = is_factory(name);
        const bool stone_group = is_stone_group(name);
        eng::Sprite* icon = target_items[index].sp_icon;
        // The flight runs in the effects layer while the icon sits in the panel, so the goal point
        // is converted into the layer's space.
        const eng::Vec2 dest = position_in(icon, effects);
        // The sprite is not a child of the slot, so the symbol's scale must be multiplied in: 0.88
        // x 0.4 = 0.352 for an icon drawn smaller, 0.4 for the others.
        float final_scale =
            icon->scale_x() * (icon->parent() != nullptr ? icon->parent()->scale_x() : 1);

        // The name stays the key for the landing; only the picture differs for bears and
        // factories.
        std::string frame = name;
        if (bear) frame = "jellybear_frame.png";
        if (factory) frame = kFactoryBack;
        eng::Sprite* sprite = eng::Sprite::create_with_sprite_frame_name(frame);
        if (sprite == nullptr) continue;
        sprite->set_position(origin);
        sprite->setScaleX(1.3f * tsx);
        sprite->setScaleY(1.3f * tsy);
        effects->add_child(sprite, 999);

        if (firefly) {
            sprite->run_action(eng::RepeatForever::create(eng::Animate::create(
                {"target_firefly_0.png", "target_firefly_1.png", "target_firefly_2.png"}, 0.02f)));
        } else if (factory) {
            PUI::of_create_movie_by_csb_repeatforever(sprite, factory_movie(name), 64, 64, 9, 1);
        } else if (name.rfind("target_bigstone_type", 0) == 0 && !part.empty() && on_board) {
            // The earlier board test covers the symbol matrix only, so this matrix has its own
            // bounds checked before it is read.
            eng::Node* stone =
                row < static_cast<int>(board->node_bigstone_matrix.size()) &&
                        col < static_cast<int>(board->node_bigstone_matrix[row].size())
                    ? board->node_bigstone_matrix[row][col]
                    : nullptr;
            // The flight starts from the very piece that comes loose: part 2 looks for sp_collect2
            // in the stone. If it is not found, the start stays at the cell's middle.
            if (eng::Node* piece = PUI::of_find_by_name(stone, "sp_collect" + part)) {
                sprite->set_position(position_in(piece, effects));
                sprite->setScale(tsx);
            }
        } else if (bear && on_board) {
            // This pointer hides the bool of the same name inside this block; below the block,
            // bear is the flag again.
            eng::Sprite* bear = row < static_cast<int>(board->sp_bear_matrix.size()) &&
                                        col < static_cast<int>(board->sp_bear_matrix[row].size())
                                    ? board->sp_bear_matrix[row][col]
                                    : nullptr;
            if (bear != nullptr) {
                // Takes over the place and scale of the bear on the board, so the flying one
                // appears exactly where that one stands.
                sprite->set_position(position_in(bear, effects));
                sprite->setScaleX(bear->scale_x());
                sprite->setScaleY(bear->scale_y());
                if (eng::SkeletonNode* skeleton = eng::SkeletonNode::create_with_file(
                        "spine/jellybear.json", "spine/jellybear.atlas", 1)) {
                    const eng::Size size = sprite->content_size();
                    skeleton->set_position(size.width / 2, size.height / 2);
                    // Hidden for its first 0.26 s, so the plain frame is seen before the animation
                    // takes its place.
                    skeleton->set_visible(false);
                    // A tilt of more than 10 degrees either way counts as turned and picks the
                    // other animation.
                    const bool turned = std::fabs(bear->rotation()) > 10;
                    skeleton->set_animation(0, turned ? "jellybear_heng2" : "jellybear_shu2",
                                            false);
                    skeleton->run_action(
                        eng::Sequence::create(eng::DelayTime::create(0.26f), eng::Show::create()));
                    sprite->add_child(skeleton);
                }
            }
            // Applies to each bear on the board, whether or not its sprite was found above.
            final_scale *= 0.16f;
        }

        // Read after the branches above, which may have moved the sprite to its piece or bear, so
        // the distance is the real one.
        const eng::Vec2 from = sprite->position();
        const float distance = std::hypot(dest.x - from.x, dest.y - from.y);
        // Farther goals take longer: a distance of 400 gives 0.5 + 0.7 = 1.2 seconds, and a
        // firefly needs 1.3 times that.
        float seconds = 0.5f + 0.0017499999f * distance;
        // All five are drawn for every flight, even though a firefly ignores the first, so each
        // flight uses up the same number of draws.
        const float r0 = draw_share(), r1 = draw_share(), r2 = draw_share(), r3 = draw_share(),
                    r4 = draw_share();
        float side = r0 < 0.5f ? 1.0f : -1.0f;
        if (firefly) {
            seconds *= 1.3f;
            side = 1;
        }
        // A sideways swing of 30 to 60 units, left or right by the sign of side; a firefly's is
        // positive.
        const float a = side * (30 + 30 * r1);
        eng::BezierConfig path;
        path.end_position = dest;
        // The first control point lies 200 to 260 below the cell's middle, so the icon dips before
        // it heads for the panel.
        path.control_point_1 = eng::Vec2(origin.x + a, origin.y - 200 - 60 * r3);
        // The second lies 61.8 % of the way to the goal's height, plus up to 60: for a rise of 500
        // that is 309 to 369 above the start.
        path.control_point_2 =
            eng::Vec2(origin.x + a + 10 * r2, origin.y + 0.618f * (dest.y - origin.y) + 60 * r4);

        if (name.find("target_collect") != std::string::npos) {
            sprite->setScale(0.6f * tsx);
            // Moves the start off the cell's middle by a quarter of a cell. The flight time has
            // been worked out already and does not change.
            sprite->set_position(origin.x + 0.25f * ch, origin.y + 0.25f * cw);
        }

        // On landing this comes back to of_refresh_target, which takes one off the shown count, so
        // the panel must outlive its flights. The action is placed last in exactly one of the
        // sequences below, where the steps before it delay the landing.
        eng::FiniteTimeAction* main = TargetFlight::create(
            0.1f, seconds, path, final_scale, [this, name] { of_refresh_target(true, name); },
            0.05f);

        if (factory) {
            // Swells and settles for 0.4 s before it leaves.
            sprite->run_action(
                eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.5f * tsx, 1.5f * tsy),
                                      eng::ScaleTo::create(0.2f, tsx, tsy), main));
        } else if (bear) {
            // Starts at order 0, comes to the front after 0.5 s and leaves 0.6 s later. A bear
            // thus lands 1.1 s later than its flight time alone would give.
            sprite->set_local_z_order(0);
            sprite->run_action(eng::Sequence::create(
                eng::DelayTime::create(0.5f),
                eng::CallFunc::create([sprite] { sprite->set_local_z_order(999); }),
                eng::DelayTime::create(0.6f), main));
        } else if (firefly) {
            // Starts almost invisible, grows for 0.3 s and makes one small hop of 0.2 s before the
            // flight.
            sprite->setScale(0.01f);
            sprite->run_action(eng::Sequence::create(
                eng::ScaleTo::create(0.3f, tsx, tsy),
                eng::JumpBy::create(0.2f, eng::Vec2(0, 0.3f * cw), 0.1f * cw, 1), main));
        } else if (stone_group) {
            // Replaces the start set earlier: these pieces begin half a cell off the middle, at
            // twice the tile scale, and pulse for 0.5 s.
            sprite->set_position(origin.x + 0.5f * ch, origin.y + 0.5f * cw);
            sprite->setScaleX(2 * tsx);
            sprite->setScaleY(2 * tsy);
            sprite->run_action(eng::Sequence::create(eng::ScaleTo::create(0.2f, 3 * tsx),
                                                     eng::ScaleTo::create(0.3f, 2 * tsx), main));
        } else {
            sprite->run_action(main);
        }
        if (stone_group || factory) play_sound("music/sound_clear_fruit.mp3");
        // Asked for each icon sent, but the gap between moods lets few of these through.
        of_play_girl_collect();
        flown.push_back(name);
    }
    return flown;
}

void PanelUp::of_refresh_node_progress() {
    // Level 3 is the last, so the sums are skipped once it is reached.
    if (bottle_level > 2 || !row_ready()) return;
    // Asked after every collected piece: the list keeps its storage from call to call.
    static std::vector<std::pair<int64_t, int64_t>> goals;
    // The static list is shared by all calls, so it must be emptied first or goals from the call
    // before would be summed again.
    goals.clear();
    for (const auto& target : *target_list())
        goals.emplace_back(goal_of(*target), progress_of(*target));
    const int level = panel_up_bottle_level(goals);
    // A fall in progress is ignored, and an unchanged level does not replay the animation.
    if (level <= bottle_level) return;
    // Stored before the node is looked up, so the level counts as reached even when there is
    // nothing to animate.
    bottle_level = level;
    eng::Node* progress = PUI::of_find_by_name(node_root, "node_progress");
    if (progress == nullptr) return;
    if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kBottleLayout)) {
        progress->run_action(timeline);
        // Each level owns 30 frames of the timeline: level 1 plays 30 to 59, level 2 plays 60 to
        // 89.
        timeline->play(30 * level, 30 * level + 29, false);
    }
    // The full bottle asks for no mood; only the steps on the way to it do.
    if (level < 3) of_play_girl_xingfen();
    PUI::of_create_movie_by_csb_once(PUI::of_find_by_name(progress, "node_pos_effect_bottle"),
                                     "csb_effect1/effect_bottle.csb", 0, 0, 1, 1);
}

void PanelUp::of_play_fail_bug_up(const std::vector<CellPoint>& cells) {
    PanelGame* board = layer_game != nullptr ? layer_game->panel_game.get() : nullptr;
    if (board == nullptr) return;
    for (const CellPoint& cell : cells) {
        const int r = cell.row, c = cell.col;
        // Cells off the board are skipped one by one, and the row is checked before it is used as
        // an index.
        if (r < 0 || c < 0 || r >= static_cast<int>(board->sp_symbol_matrix.size()) ||
            c >= static_cast<int>(board->sp_symbol_matrix[r].size()))
            continue;
        // Grows the tile to one and a half times its usual size; an empty cell has no tile and is
        // passed over.
        if (SpriteTilo* tile = board->sp_symbol_matrix[r][c])
            tile->setScale(1.5f * board->tile_scale_x);
    }
}

float PanelUp::of_get_finish_last_target_dual() {
    if (!row_ready()) return 0;
    const TiloTargetList& list = *target_list();
    for (size_t i = 0; i < list.size(); ++i) {
        // Skips finished targets and the score, whose count stays at -1. Shown counts fall only as
        // icons land, so a target completed in the level's progress can still be at 1 or more
        // here.
        if (target_items[i].count_shown < 1) continue;
        // The first target in list order that still shows an amount decides the wait, and the loop
        // ends with it. Fireflies and bears get more time because of their longer start and slower
        // flight.
        if (list[i]->icon == kFireflyIcon) return 2.0f;
        if (list[i]->icon == kBearIcon) return 1.6f;
        return 0.8f;
    }
    return 0;
}

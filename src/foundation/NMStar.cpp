/*
 * Turns a font name into a number label: the name selects the cell size and first character of the
 * picture, then the label is centred, scaled to the wanted size and added to the parent.
 */
#include "foundation/NMStar.h"

#include "engine/Label.h"
#include "engine/Node.h"
#include "foundation/PUI.h"

namespace {

struct Cell {
    const char* font;
    int width;
    int height;
};

constexpr Cell kCells[] = {
    {"number_time", 61, 79},          {"number_combo", 48, 70},
    {"number_score", 17, 21},         {"number_finish_level", 37, 47},
    {"number_finish_score", 24, 29},  {"number_stage_a_level", 28, 35},
    {"number_stage_a_group", 31, 39},
};
constexpr Cell kAdding = {"number_score_adding", 22, 32};

}  // namespace

eng::Label* NMStar::of_create_number(const std::string& font, eng::Node* parent, float x, float y,
                                     float width, float height, int z) {
    if (parent == nullptr) return nullptr;
    // The fallback is set first, so "number_score_adding" needs no row in kCells; a match replaces
    // both the cell and the first character.
    Cell cell = kAdding;
    char first = '+';
    for (const Cell& known : kCells)
        if (font == known.font) {
            cell = known;
            first = '0';
        }
    // The path uses the font name as given, even when no row matched.
    eng::Label* label = eng::Label::create_with_char_map("pic_number/" + font + ".png", cell.width,
                                                         cell.height, first);
    if (label == nullptr) return nullptr;
    label->set_anchor_point(eng::Vec2(0.5f, 0.5f));
    label->set_position(x, y);
    PUI::of_scale_to_size(label, width, height, label->content_size());
    parent->add_child(label, z);
    return label;
}

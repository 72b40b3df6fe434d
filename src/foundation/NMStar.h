#pragma once
// Number labels of the large number pictures under "pic_number/" (timer, combo, scores, level
// and group numbers of the result and map screens). Static operations only; nothing calls them
// yet.

#include <string>

namespace eng {
class Label;
class Node;
}  // namespace eng

class NMStar {
public:
    // A character-map label from "pic_number/" + font + ".png" in the font's cell size (digits
    // from "0"; "number_score_adding", and any unknown font, in 22 x 32 cells from "+"), scaled
    // to width by height like the sprites (scale 1 on an axis without a size), centred on (x, y)
    // and added at z. Null (nothing added) without a parent or when the engine refuses the
    // picture.
    static eng::Label* of_create_number(const std::string& font, eng::Node* parent, float x,
                                        float y, float width, float height, int z);
};

#pragma once
// A full-screen layer of a scene (screens, panels and dialogs derive from it). It fills the
// visible area and its position places its lower-left corner.

#include "engine/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string type_name() const override { return "Layer"; }

protected:
    Layer() = default;
};

}  // namespace eng

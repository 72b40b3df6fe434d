#pragma once
// The root of a screen: the node the director runs. It fills the visible area and its position
// places its lower-left corner.

#include "engine/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string type_name() const override { return "Scene"; }
    // How the journal names the scene on a switch: its name, or "(unnamed)".
    std::string journal_name() const;

protected:
    Scene() = default;
};

}  // namespace eng

#pragma once
// A node that shows its children only where its stencil has a picture (or, inverted, only where
// it has none); with an alpha threshold below 1 only the stencil's pixels more opaque than it
// count. Nothing is drawn: the node keeps its stencil and settings. The stencil is retained, not
// a child; it enters and leaves the stage with the clipping node.

#include "engine/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* stencil() const { return stencil_; }
    void set_stencil(Node* stencil);
    float alpha_threshold() const { return alpha_threshold_; }
    void set_alpha_threshold(float threshold) { alpha_threshold_ = threshold; }
    bool inverted() const { return inverted_; }
    void set_inverted(bool on) { inverted_ = on; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    std::string type_name() const override { return "ClippingNode"; }
    std::string describe() const override;

protected:
    ClippingNode() = default;

private:
    Node* stencil_ = nullptr;  // retained
    float alpha_threshold_ = 1;
    bool inverted_ = false;
};

}  // namespace eng

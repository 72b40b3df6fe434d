#pragma once
// Runs actions side by side; it lasts as long as its longest part, and each part ends on its own
// duration.

#include "engine/ActionInterval.h"
#include "engine/SmallBlocks.h"

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class Spawn : public ActionInterval {
public:
    // Null parts are skipped.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(FiniteTimeAction* const* actions, size_t count);
    // Tiles build spawns each time they land: the parts are listed on the stack.
    template <class... A>
    static Spawn* create(A*... actions) {
        FiniteTimeAction* const parts[] = {actions..., nullptr};  // never empty
        return create(parts, sizeof...(A));
    }
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool is_endless() const override;
    Spawn* clone() const override;
    // Every part reversed; null when a part cannot be reversed.
    Spawn* reverse() const override;
    std::string type_name() const override { return "Spawn"; }

    // The parts' list lives and dies with the action, so it takes small blocks too.
    using Parts = std::vector<FiniteTimeAction*, SmallBlockAllocator<FiniteTimeAction*>>;
    const Parts& actions() const { return actions_; }

private:
    Parts actions_;
    // One flag per part; a string keeps a few flags in place, with no allocation per spawn.
    std::string finished_;
};

}  // namespace eng

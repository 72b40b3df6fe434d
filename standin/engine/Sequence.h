#pragma once
// Runs actions one after the other; each starts when the one before has ended, and time left over
// in a tick goes on to the next one, so a chain of parts ends exactly when its durations add up.

#include "engine/ActionInterval.h"
#include "engine/SmallBlocks.h"

#include <cstddef>
#include <vector>

namespace eng {

class Sequence : public ActionInterval {
public:
    // Null parts are skipped; an empty sequence ends at its first step.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(FiniteTimeAction* const* actions, size_t count);
    // Tiles build sequences each time they move: the parts are listed on the stack.
    template <class... A>
    static Sequence* create(A*... actions) {
        FiniteTimeAction* const parts[] = {actions..., nullptr};  // never empty
        return create(parts, sizeof...(A));
    }
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool is_endless() const override;
    Sequence* clone() const override;
    // The reversed parts in reverse order; null when a part cannot be reversed.
    Sequence* reverse() const override;
    std::string type_name() const override { return "Sequence"; }

    // The parts' list lives and dies with the action, so it takes small blocks too.
    using Parts = std::vector<FiniteTimeAction*, SmallBlockAllocator<FiniteTimeAction*>>;
    const Parts& actions() const { return actions_; }

private:
    // Starts, ends and updates the parts from the current one on, as t says.
    void walk_parts(float t);

    Parts actions_;
    std::vector<double, SmallBlockAllocator<double>> starts_;
    // Parts start and end strictly in order, so the parts that ended are always the first ones:
    // the first part that has not ended, and whether it has started, say it all, and a step
    // goes straight to that part.
    size_t current_ = 0;
    // True only between the walk's start of the current part (on the target) and its end or the
    // sequence's stop: then current_ is a part of the list and target_ is set.
    bool current_started_ = false;
};

}  // namespace eng

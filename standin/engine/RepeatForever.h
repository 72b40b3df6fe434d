#pragma once
// Runs an interval action again and again until it is stopped; time left over when one round
// ends goes on into the next.

#include "engine/Action.h"
#include "engine/ActionInterval.h"

#include <algorithm>

namespace eng {

class RepeatForever : public Action {
public:
    // Null when the action is null.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    // Final, and inline: the action walk reaches it without a virtual call
    // (Action::steps_as_repeat_forever), and it steps its action the walk's way too.
    void step(float dt) final { advance(std::max(0.0f, dt)); }
    // The step with a frame time already clamped at 0 (the walk clamps it once a tick). Whoever
    // steps it holds it (the walk does), so it need not hold itself while its action runs code
    // that may remove its node.
    void advance(double dt) {
        inner_->advance(dt);
        if (inner_->is_done()) next_rounds();
    }
    bool is_endless() const override { return true; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    std::string type_name() const override { return "RepeatForever"; }

    ActionInterval* inner_action() const { return inner_; }

private:
    RepeatForever() {
        done_ = false;  // never ends by itself
        steps_as_repeat_forever_ = true;
    }
    // After a round that ended: the next ones, each with the time left over (kept out of the
    // step, which most ticks end without a round ending).
    void next_rounds();

    ActionInterval* inner_ = nullptr;
};

}  // namespace eng

#pragma once
// Runs an interval action again and again until it is stopped; time left over when one round
// ends goes on into the next.

#include "engine/Action.h"

namespace eng {

class ActionInterval;

class RepeatForever : public Action {
public:
    // Null when the action is null.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool is_endless() const override { return true; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    std::string type_name() const override { return "RepeatForever"; }

    ActionInterval* inner_action() const { return inner_; }

private:
    RepeatForever() { done_ = false; }  // never ends by itself

    ActionInterval* inner_ = nullptr;
};

}  // namespace eng

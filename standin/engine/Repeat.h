#pragma once
// Runs an action a number of times in a row, restarting it each time (a relative move repeated
// three times moves three times as far).

#include "engine/ActionInterval.h"

namespace eng {

class Repeat : public ActionInterval {
public:
    // Null when the action is null; times 0 does nothing and ends at once.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool is_endless() const override { return inner_->is_endless(); }
    Repeat* clone() const override;
    Repeat* reverse() const override;
    std::string type_name() const override { return "Repeat"; }

    FiniteTimeAction* inner_action() const { return inner_; }
    unsigned times() const { return times_; }

private:
    void begin_inner();

    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 0;
    unsigned completed_ = 0;
    bool inner_started_ = false;
};

}  // namespace eng

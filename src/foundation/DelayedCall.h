#pragma once
// A call after a delay as one action. The call comes in the very frame the engine's Sequence of a
// DelayTime and a CallFunc would make it (the same progress arithmetic and tolerance), once. The
// board and the level scene time most of their steps so, several of them waiting at any moment,
// and each waiting one is stepped every frame: one action in place of three.

#include "engine/ActionInterval.h"

#include <functional>
#include <string>

class DelayedCall final : public eng::ActionInterval {
public:
    // Autoreleased, as the engine's actions.
    static DelayedCall* create(float delay, std::function<void()> call);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    DelayedCall* clone() const override { return create(duration(), call_); }
    DelayedCall* reverse() const override { return nullptr; }
    std::string type_name() const override { return "DelayedCall"; }

private:
    DelayedCall() = default;
    [[gnu::noinline]] void call();
    std::function<void()> call_;
    bool called_ = false;
};

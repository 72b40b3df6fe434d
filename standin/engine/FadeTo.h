#pragma once
// Fades the target's opacity (0..255) to a value and ends exactly on it.

#include "engine/ActionInterval.h"

#include <cstdint>

namespace eng {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    using ActionInterval::initWithDuration;
    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    // A fade to a value has no reverse: null.
    FadeTo* reverse() const override { return nullptr; }
    std::string type_name() const override { return "FadeTo"; }

protected:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

}  // namespace eng

#pragma once
// Waits for its duration and does nothing else (the usual first half of "wait, then call").

#include "engine/ActionInterval.h"

namespace eng {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    std::string type_name() const override { return "DelayTime"; }
};

}  // namespace eng

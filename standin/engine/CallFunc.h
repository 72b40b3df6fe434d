#pragma once
// Calls a function once (a bound member function of the game, as a rule).

#include "engine/ActionInstant.h"

#include <functional>

namespace eng {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    std::string type_name() const override { return "CallFunc"; }

private:
    std::function<void()> function_;
};

}  // namespace eng

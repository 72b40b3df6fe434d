#pragma once
// Makes the target visible at once; its reverse does the opposite.

#include "engine/ActionInstant.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();

    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
    std::string type_name() const override { return "Show"; }
};

}  // namespace eng

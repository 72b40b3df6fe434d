#pragma once
// Hides the target at once; its reverse does the opposite.

#include "engine/ActionInstant.h"

namespace eng {

class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    std::string type_name() const override { return "Hide"; }
};

}  // namespace eng

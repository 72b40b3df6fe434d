#pragma once
// Removes the target from its parent (with clean-up unless told otherwise). The target lives on
// until the tick's step is over, so the rest of the running sequence does no harm.

#include "engine/ActionInstant.h"

namespace eng {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    std::string type_name() const override { return "RemoveSelf"; }

private:
    bool cleanup_ = true;
};

}  // namespace eng

#pragma once
// Fades the target in to full opacity (255); its reverse is the fade the other way.

#include "engine/FadeTo.h"

namespace eng {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
    std::string type_name() const override { return "FadeIn"; }
};

}  // namespace eng

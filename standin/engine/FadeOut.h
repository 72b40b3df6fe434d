#pragma once
// Fades the target out to opacity 0; its reverse is the fade the other way.

#include "engine/FadeTo.h"

namespace eng {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
    std::string type_name() const override { return "FadeOut"; }
};

}  // namespace eng

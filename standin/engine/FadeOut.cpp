/*
 * Builds a FadeTo whose end is fixed at 0, whatever opacity the target starts from.
 */
#include "engine/FadeOut.h"

#include "engine/FadeIn.h"

#include <new>

namespace eng {

FadeOut* FadeOut::create(float duration) {
    auto* action = new (std::nothrow) FadeOut();
    if (!action) return nullptr;
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const { return create(duration()); }

// Ends at 255, even if this fade began at 100.
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration()); }

}  // namespace eng

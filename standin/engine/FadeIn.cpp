/*
 * Builds a FadeTo whose end is fixed at 255, whatever opacity the target starts from.
 */
#include "engine/FadeIn.h"

#include "engine/FadeOut.h"

#include <new>

namespace eng {

FadeIn* FadeIn::create(float duration) {
    auto* action = new (std::nothrow) FadeIn();
    if (!action) return nullptr;
    action->initWithDuration(duration, 255);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const { return create(duration()); }

// Ends at 0, even if this fade began at 100.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration()); }

}  // namespace eng

#include "engine/CallFunc.h"

#include <new>

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new (std::nothrow) CallFunc();
    if (!action) return nullptr;
    action->function_ = std::move(function);
    action->autorelease();
    return action;
}

void CallFunc::update(float) {
    if (!function_) return;
    // The call may stop this action and drop the last reference to it.
    Retained<CallFunc> keep(this);
    const std::function<void()> call = function_;
    call();
}

CallFunc* CallFunc::clone() const { return create(function_); }

CallFunc* CallFunc::reverse() const { return clone(); }

}  // namespace eng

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
    // The call may stop this action and drop the last reference to it: held, the action keeps
    // its function (set only at creation) alive through the call, so it is called in place
    // rather than copied (a copy may allocate for every call).
    Retained<CallFunc> keep(this);
    function_();
}

CallFunc* CallFunc::clone() const { return create(function_); }

CallFunc* CallFunc::reverse() const { return clone(); }

}  // namespace eng

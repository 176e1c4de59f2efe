#include "engine/action/CallFunc.h"

namespace cw {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return makeRef<CallFunc>(std::move(fn));
}
CallFunc::CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

void CallFunc::execute() {
    if (fn_) {
        // A copy: the call may stop this action and drop the stored function.
        auto fn = fn_;
        fn();
    }
}

RefPtr<Action> CallFunc::clone() const { return makeRef<CallFunc>(fn_); }

}  // namespace cw

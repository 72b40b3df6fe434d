#include "foundation/VideoPoll.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <memory>
#include <utility>

namespace {

constexpr int64_t kVideoIdle = 0;
constexpr int64_t kVideoPlaying = 1;
constexpr int64_t kVideoRewarded = 2;

// Polls that have not answered yet.
int live_polls = 0;
// Gives every poll a key of its own on the engine's clock.
unsigned long poll_serial = 0;

// One running poll. It lives in its timer's callback: it goes when the poll has answered, or
// when the engine drops every timer (a fresh engine).
struct Poll {
    std::string key;
    eng::Node* owner = nullptr;  // retained until the poll has answered
    VideoPoll::Done done;
    bool answered = false;

    ~Poll() {
        if (!answered) {
            --live_polls;
            let_go();
        }
    }

    // The owner may be gone from the scene by now: it goes with the release pool, after
    // whatever is running has returned.
    void let_go() {
        if (owner != nullptr) owner->autorelease();
        owner = nullptr;
    }

    void answer(bool rewarded) {
        answered = true;
        --live_polls;
        eng::Director::instance()->scheduler()->unschedule(key, nullptr);
        VideoPoll::Done then = std::move(done);
        if (then) then(rewarded);
        let_go();
    }

    void look() {
        if (answered) return;
        TiloMagic* wallet = g != nullptr ? g->magic.get() : nullptr;
        if (wallet == nullptr) return answer(false);
        const int64_t state = wallet->video_state;
        if (state == kVideoPlaying) return;  // looked at again after the next interval
        wallet->video_state = kVideoIdle;
        answer(state == kVideoRewarded);
    }
};

}  // namespace

bool VideoPoll::is_pending() { return live_polls > 0; }

bool VideoPoll::of_start(eng::Node* owner, Done done) {
    if (owner == nullptr || is_pending()) return false;
    auto poll = std::make_shared<Poll>();
    poll->key = "VideoPoll_" + PF::tostring(++poll_serial);
    poll->owner = owner;
    owner->retain();
    poll->done = std::move(done);
    ++live_polls;
    eng::Director::instance()->scheduler()->schedule([poll](float) { poll->look(); }, nullptr,
                                                     kInterval, eng::Scheduler::kRepeatForever, 0,
                                                     poll->key);
    PFJava::of_vedio_play();
    return true;
}

void VideoPoll::of_track_shown(const std::string& page) {
    PFJava::of_static_of_SarvoAnalysis_more_log("T0R", "I:" + page + ";R:1;E:1;S:1");
}

void VideoPoll::of_track_started(const std::string& page) {
    PFJava::of_static_of_SarvoAnalysis_more_log("T0O", "I:" + page + ";R:1;S:1");
}

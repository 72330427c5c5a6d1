// Frame pacing for a window: frames are presented a fixed period apart, each no earlier than its deadline.
#pragma once

namespace platform {

class FramePacer {
public:
    explicit FramePacer(double periodMs) : period_(periodMs) {}

    // Given the time now (ms), how long to wait before presenting. The first frame, and a frame that comes
    // more than a whole period after its deadline, present at once and start the deadlines afresh, so a stall
    // is not followed by a burst of frames that catch up.
    double waitBeforePresent(double nowMs) {
        if (deadline_ < 0 || nowMs - deadline_ > period_) {
            deadline_ = nowMs + period_;
            return 0;
        }
        const double wait = deadline_ > nowMs ? deadline_ - nowMs : 0;
        deadline_ += period_;
        return wait;
    }

private:
    double period_;
    double deadline_ = -1;
};

}  // namespace platform

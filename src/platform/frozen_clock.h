// FrozenClock: a Clock that always answers the moment and the bias it was given (the
// bias in effect then: 240 for New York in summer time), so that tests of dates, mail
// headers and random seeds see a time they chose.
//
// Thread rules: immutable after construction; safe to read from any thread.
#pragma once

#include "platform/clock.h"

namespace kri::platform {

class FrozenClock final : public Clock {
 public:
    FrozenClock(const LocalTime& now, int biasMinutes) : now_(now) {
        now_.biasMinutes = biasMinutes;
    }

    LocalTime Now() const override { return now_; }

 private:
    LocalTime now_;
};

}  // namespace kri::platform

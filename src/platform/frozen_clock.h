// FrozenClock: a Clock that always answers the moment and the bias it was given, so
// that tests of dates, mail headers and random seeds see a time they chose.
//
// Thread rules: immutable after construction; safe to read from any thread.
#pragma once

#include "platform/clock.h"

namespace kri::platform {

class FrozenClock final : public Clock {
 public:
    FrozenClock(const LocalTime& now, int standardBiasMinutes)
        : now_(now), standardBiasMinutes_(standardBiasMinutes) {}

    LocalTime Now() const override { return now_; }
    int StandardBiasMinutes() const override { return standardBiasMinutes_; }

 private:
    LocalTime now_;
    int standardBiasMinutes_;
};

}  // namespace kri::platform

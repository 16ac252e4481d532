// MessageFileName: the name under which an undelivered message is stored: "msg" and
// the digits of the present moment's day number and day fraction, without the point
// (day 2451731 at fraction .58541667 gives "msg245173158541667"), at most 25
// characters. When a name is taken, Next steps 0.0000007 of a day (60 ms) further.
//
// Thread rules: a value used by one thread at a time.
#pragma once

#include "foundation/decimal.h"
#include "foundation/text_string.h"

namespace kri {

class MessageFileName {
 public:
    static constexpr std::uint32_t kMaxLength = 25;

    // The name of the present moment.
    MessageFileName();
    explicit MessageFileName(const KRIDecimal& dayAndFraction);

    const KRIString& Text() const { return text_; }
    void Next();

 private:
    void Build();

    KRIDecimal value_;
    KRIString text_;
};

}  // namespace kri

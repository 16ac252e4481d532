// MessageFileName: the name under which an undelivered message is stored: the prefix
// "msg" and the digits of the present moment's day number and day fraction, without the
// point (day 2451731 at fraction .58541667 gives "msg245173158541667"), at most 25
// characters. When a name is taken, Next steps 0.0000007 of a day (60 ms) further.
//
// Thread rules: a value used by one thread at a time.
#pragma once

#include <cstdint>

#include "foundation/decimal.h"
#include "foundation/text_string.h"

namespace kri {

// What every stored message's name starts with; the digits after it are the message id
// that the failed-mail log keeps.
inline constexpr char kMessageFilePrefix[] = "msg";
inline constexpr std::uint32_t kMessageFilePrefixLength = sizeof kMessageFilePrefix - 1;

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

// The name of the file that holds the message of a message id of the failed-mail log.
KRIString StoredMessageName(const KRIString& messageId);

// Whether name can be a stored message's: the prefix and 1 to 25 decimal digits, nothing that
// could lead out of the log folder.
bool IsStoredMessageName(const KRIString& name);

// The name a failure report gives a message that could not be stored: the digits of the
// moment's name padded with zeros to 17 digits, then five decimal digits of random, 25
// characters in all. A stored name has at most 17 digits (a day number of seven and ten
// of its fraction), so the log record of an unstored message never merges with a stored
// one's, and two unstored failures of one moment differ but by chance.
KRIString UnstoredMessageName(const MessageFileName& moment, std::uint32_t random);

}  // namespace kri

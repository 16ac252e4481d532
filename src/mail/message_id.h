// Message-ID values (RFC 5322 section 3.6.4): "<" 32 hexadecimal digits of 128 bits
// from the operating system's random source "@" the sender's domain ">", unique for
// every message without any state kept.
// The domain is the one of the sender's address when it is a plain ASCII host name,
// "localhost" otherwise.
//
// Thread rules: may be called from any thread.
#pragma once

#include "foundation/text_string.h"

namespace kri {

// A new Message-ID for a message from sender (a from field: an address, perhaps with a
// display name).
KRIString NewMessageId(const KRIString& sender);

// The part after "@" that NewMessageId uses for sender.
KRIString MessageIdDomain(const KRIString& sender);

}  // namespace kri

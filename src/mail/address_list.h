// Address lists as the mail fields hold them (RFC 5322 section 3.4): items parted by
// commas, each a bare address ("ada@example.org") or a display name with the address in
// angle brackets ("Ada Lovelace <ada@example.org>", "\"Lovelace, Ada\" <ada@...>").
// A comma inside a quoted string, a comment or angle brackets parts nothing.
//
// Thread rules: pure functions over their arguments.
#pragma once

#include <vector>

#include "foundation/text_string.h"

namespace kri {

// The items between the list's top-level commas, exactly as written (blanks kept;
// empty items too), so that joining them with "," gives the list back.
std::vector<KRIString> SplitAddressList(const KRIString& list);

// Where an item's address part begins: its top-level "<", or the item's length when it
// has none (a bare address).
std::uint32_t AngleAddressStart(const KRIString& item);

// The address the envelope carries for an item: the text inside its angle brackets,
// or the whole item trimmed of blanks, tabs, CR and LF; empty for an empty item.
KRIString EnvelopeAddress(const KRIString& item);

// Whether every byte of text is below 0x80.
bool IsAscii(const KRIString& text);

}  // namespace kri

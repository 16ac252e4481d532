/*
 * Rebuilds the dotted text from the top byte down: 0x0A010203 gives 10, 1, 2, 3.
 */
#include "net/address.h"

#include "foundation/text_utilities.h"

void KRIAddress::Set(std::uint32_t address) {
    address_ = address;
    text_.Clear();
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (shift != 24) text_ += '.';
        text_ += kri::RadixFormat((address >> shift) & 0xFF, 10, 1);
    }
}

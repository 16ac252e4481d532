// KRIByteSource: a sequential reader of bytes, the input of the Base64 encoders and the
// decoder when the bytes do not sit in one buffer. KRIStringSource reads the bytes of a
// text from the first on and ends at the text's end or at its first NUL byte, whichever
// comes first.
//
// Next hands out one byte a call; Read many, which is what the encoders use: a virtual
// call per byte made composing a message with a large attachment several times slower.
// A source whose bytes sit in a buffer overrides Read to copy them in one go.
//
// Thread rules: a source is used by one thread at a time.
#pragma once

#include <cstdint>

#include "foundation/object.h"
#include "foundation/text_string.h"

class KRIByteSource : public KRIObject {
 public:
    ~KRIByteSource() override = default;

    // Stores the next byte in byte and returns true, or returns false when none is left.
    virtual bool Next(std::uint8_t& byte) = 0;

    // Stores the next bytes in out, up to count of them, and returns how many: count
    // unless the source ends first. The bytes are the ones Next would have given.
    virtual std::uint32_t Read(std::uint8_t* out, std::uint32_t count);
};

class KRIStringSource final : public KRIByteSource {
 public:
    // Keeps a copy of text (a shared one: copying a KRIString costs a counter update).
    explicit KRIStringSource(const KRIString& text) : text_(text) {}

    bool Next(std::uint8_t& byte) override;
    std::uint32_t Read(std::uint8_t* out, std::uint32_t count) override;

 private:
    KRIString text_;
    std::uint32_t position_ = 0;
};

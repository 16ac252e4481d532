// DigestContext: the frame SHA-1 and the SHA-2 family share (FIPS 180-4 sections 5 and
// 6): input taken in pieces of any size, whole blocks handed to a compression function,
// the last block padded with 0x80, zeros and the message length in bits, and the state
// written out as big-endian words. Internal to the crypto folder: sha1.h, sha256.h and
// sha512.h name the contexts the module uses.
//
// Word is the state's word (32 bits for 64-byte blocks, 64 for 128-byte blocks, whose
// length field is 16 bytes wide; the top 8 are zero here, as inputs stay below 2^61
// bytes). The buffered input and the state are wiped when the context goes.
//
// Thread rules: a context is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crypto/secure_wipe.h"

namespace kri {

template <typename Word, std::size_t kStateWords, std::size_t kBlockSize>
class DigestContext {
 public:
    // Folds count consecutive blocks into the state.
    using BlockFunction = void (*)(Word state[kStateWords], const std::uint8_t* blocks,
                                   std::size_t count);

    DigestContext(const Word (&initial)[kStateWords], BlockFunction blocks) : blocks_(blocks) {
        std::memcpy(state_, initial, sizeof state_);
    }
    ~DigestContext() {
        SecureWipe(state_, sizeof state_);
        SecureWipe(buffer_, sizeof buffer_);
    }
    DigestContext(const DigestContext&) = default;
    DigestContext& operator=(const DigestContext&) = default;

    // Adds the n bytes at data. data may be null when n is 0.
    void Update(const std::uint8_t* data, std::size_t n) {
        total_ += n;
        if (buffered_ > 0) {
            const std::size_t take = n < kBlockSize - buffered_ ? n : kBlockSize - buffered_;
            std::memcpy(buffer_ + buffered_, data, take);
            buffered_ += take;
            data += take;
            n -= take;
            if (buffered_ < kBlockSize) return;
            blocks_(state_, buffer_, 1);
            buffered_ = 0;
        }
        const std::size_t whole = n / kBlockSize;
        if (whole > 0) blocks_(state_, data, whole);
        buffered_ = n - whole * kBlockSize;
        if (buffered_ > 0) std::memcpy(buffer_, data + whole * kBlockSize, buffered_);
    }

    // Pads, and writes the first outputBytes bytes of the final state to out. The context
    // is spent: only its destructor may follow. REQUIRES: outputBytes <= the state's size.
    void Finish(std::uint8_t* out, std::size_t outputBytes) {
        constexpr std::size_t kLengthField = kBlockSize / 8;
        const std::uint64_t bits = total_ * 8;
        buffer_[buffered_++] = 0x80;
        if (buffered_ > kBlockSize - kLengthField) {
            std::memset(buffer_ + buffered_, 0, kBlockSize - buffered_);
            blocks_(state_, buffer_, 1);
            buffered_ = 0;
        }
        std::memset(buffer_ + buffered_, 0, kBlockSize - buffered_);
        for (int i = 0; i < 8; ++i)
            buffer_[kBlockSize - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
        blocks_(state_, buffer_, 1);
        for (std::size_t i = 0; i < outputBytes; ++i) {
            const Word word = state_[i / sizeof(Word)];
            out[i] = static_cast<std::uint8_t>(word >> (8 * (sizeof(Word) - 1 - i % sizeof(Word))));
        }
    }

 private:
    Word state_[kStateWords];
    BlockFunction blocks_;
    std::uint8_t buffer_[kBlockSize] = {};
    std::size_t buffered_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace kri

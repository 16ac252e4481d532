// Inflate: the decompressor of DEFLATE streams (RFC 1951), with the output bounded, so a
// small hostile stream (a "compression bomb") is refused instead of filling the memory.
// OpenPGP's ZIP compression is raw DEFLATE, its ZLIB compression the same inside the
// wrapper of RFC 1950 (zlib_stream.h).
//
// Stored, fixed-code and dynamic-code blocks are read; a stream is damaged when a block
// type is reserved, a code is over-subscribed or lacks its end-of-block symbol, a code
// word decodes to no symbol, a length repeat has nothing to repeat, a distance reaches
// back before the output's start, a stored block's length check fails, or the input
// ends before the final block does.
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/buffer.h"

namespace kri {

enum class InflateStatus {
    kOk,
    kDamaged,   // not a whole, well-formed stream
    kTooLarge,  // the output would pass the limit
};

// Decompresses the raw DEFLATE stream at the start of the n bytes at in into out
// (replacing its content), stopping with kTooLarge before the output passes limit bytes
// (at most 2^32 - 1). consumed receives the number of input bytes the stream took, the
// last partly used byte included; bytes after the final block are not read. On failure
// out holds what was decompressed so far, to be discarded.
InflateStatus Inflate(const std::uint8_t* in, std::size_t n, std::size_t limit, KRIBuffer& out,
                      std::size_t& consumed);

}  // namespace kri

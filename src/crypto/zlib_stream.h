// The zlib wrapper of RFC 1950 around a DEFLATE stream: a two-byte header (method 8,
// a window of at most 32 KiB, no preset dictionary, the check bits), the stream, and the
// Adler-32 checksum of the output, most significant byte first. OpenPGP's ZLIB
// compression (algorithm 2) is this form.
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/inflate.h"
#include "foundation/buffer.h"

namespace kri {

// The Adler-32 checksum of the n bytes at data (RFC 1950 section 8.2), continuing from
// adler (1 for a new checksum).
std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* data, std::size_t n);

// Decompresses the zlib stream at the start of the n bytes at in into out, as Inflate
// does (limit and all). Damaged also when the header is not one this reader takes (a
// preset dictionary included) or the checksum does not match.
InflateStatus InflateZlib(const std::uint8_t* in, std::size_t n, std::size_t limit, KRIBuffer& out);

}  // namespace kri

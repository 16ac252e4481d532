// The module's text hash: a 32-bit CRC with the reflected polynomial 0xEDB88320 whose
// register starts at 0 and is inverted at the end (so the empty text hashes to
// 0xFFFFFFFF and "abc" to 0x359A672F), and its case-insensitive form over the text with
// ASCII letters lower-cased. Name keys compare by these values.
//
// Long texts use the processor's carry-less multiply where it has one (checked at run
// time); the table walk is the portable path and gives the same values.
//
// Thread rules: pure functions over constant tables; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri {

std::uint32_t TextHash(const void* bytes, std::size_t count);
std::uint32_t TextHashCaseless(const void* bytes, std::size_t count);

namespace detail {
// The table walk alone, without the processor's carry-less multiply; for tests.
std::uint32_t PortableTextHash(const void* bytes, std::size_t count, bool caseless);
}  // namespace detail

}  // namespace kri

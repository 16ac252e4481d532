// The argument conventions of the host protocol, seen from the host: input texts, output
// texts that may ask for a larger buffer ('MBtS'), in-out texts and 32-bit numbers, each
// passed as machine words that point into the module's memory.
//
// Every reader copies what it needs at once: the module's pointers are valid only during
// the call, and the host keeps none of them. A null pointer reads as nothing.
//
// Thread rules: pure functions over their arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/request.h"

namespace devhost {

// An input text: bytes and a pointer to its count, the length plus one for the NUL. The
// text ends at the count or at the first NUL, whichever comes first. The input of an
// in-out text (a NUL-terminated text in a buffer of count bytes) reads the same way.
std::optional<std::string> ReadInputText(KRIWord bytes, KRIWord count);

// The page text of 'MWtS': its count is the length without any terminator.
std::optional<std::string> ReadCountedText(KRIWord bytes, KRIWord count);

// Answers value into an output (or in-out) buffer whose capacity the count holds. When it
// fits, the bytes are copied (with a NUL when there is room), the count becomes the length
// and the result is 0; otherwise the count becomes the length needed and the result is
// 'MBtS', the buffer untouched. A null pointer gives a failure code.
std::uint32_t WriteOutputText(std::string_view value, KRIWord buffer, KRIWord count);

// A 32-bit number passed by pointer.
std::optional<std::uint32_t> ReadNumber(KRIWord pointer);
bool WriteNumber(KRIWord pointer, std::uint32_t value);

// Answers two texts into two output buffers at once ('MPAI', 'MFAI'): when either is too
// small, the counts of those that are become the lengths needed and the result is 'MBtS',
// nothing written; otherwise both are written as WriteOutputText does.
std::uint32_t WriteOutputPair(std::string_view first, KRIWord firstBuffer, KRIWord firstCount,
                              std::string_view second, KRIWord secondBuffer, KRIWord secondCount);

}  // namespace devhost

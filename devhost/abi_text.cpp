/*
 * Turns the machine words of a call into texts and numbers, and writes answers back through them.
 * The readers return copies, so a result outlives the memory it came from. For the writers a count
 * works both ways: it holds the capacity on entry and the length, written or needed, on return.
 * WriteOutputPair checks both capacities first and then leaves the copying to WriteOutputText.
 */
#include "abi_text.h"

#include <cstring>

#include "host/four_char_code.h"

namespace devhost {

namespace {

std::uint32_t* CountAt(KRIWord count) { return reinterpret_cast<std::uint32_t*>(count); }

std::string TextUpToNul(const char* bytes, std::uint32_t limit) {
    const void* nul = std::memchr(bytes, '\0', limit);
    return std::string(bytes, nul != nullptr ? static_cast<const char*>(nul) - bytes : limit);
}

}  // namespace

std::optional<std::string> ReadInputText(KRIWord bytes, KRIWord count) {
    if (bytes == 0 || count == 0) return std::nullopt;
    std::uint32_t size = *CountAt(count);
    return TextUpToNul(reinterpret_cast<const char*>(bytes), size);
}

std::optional<std::string> ReadCountedText(KRIWord bytes, KRIWord count) {
    if (count == 0) return std::nullopt;
    std::uint32_t size = *CountAt(count);
    // Tested before the address, so an empty text may come with a null pointer and still read as
    // empty rather than as nothing.
    if (size == 0) return std::string();
    if (bytes == 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

std::uint32_t WriteOutputText(std::string_view value, KRIWord buffer, KRIWord count) {
    if (buffer == 0 || count == 0) return kri::code::kUnknownError;
    std::uint32_t* capacity = CountAt(count);
    if (value.size() > 0xFFFFFFFEu) return kri::code::kUnknownError;
    std::uint32_t needed = static_cast<std::uint32_t>(value.size());
    if (needed > *capacity) {
        *capacity = needed;
        return kri::code::kBufferTooSmall;
    }
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, value.data(), value.size());
    // The NUL is optional: "hello" in 5 bytes gets none, while in 8 bytes it gets one at index 5,
    // and the count becomes 5 both times.
    if (needed < *capacity) out[needed] = '\0';
    *capacity = needed;
    return kri::code::kOk;
}

std::optional<std::uint32_t> ReadNumber(KRIWord pointer) {
    if (pointer == 0) return std::nullopt;
    std::uint32_t value = 0;
    // Copying bytes instead of dereferencing lets the number sit at an unaligned address.
    std::memcpy(&value, reinterpret_cast<const void*>(pointer), sizeof value);
    return value;
}

bool WriteNumber(KRIWord pointer, std::uint32_t value) {
    if (pointer == 0) return false;
    std::memcpy(reinterpret_cast<void*>(pointer), &value, sizeof value);
    return true;
}


std::uint32_t WriteOutputPair(std::string_view first, KRIWord firstBuffer, KRIWord firstCount,
                              std::string_view second, KRIWord secondBuffer, KRIWord secondCount) {
    if (firstBuffer == 0 || firstCount == 0 || secondBuffer == 0 || secondCount == 0) {
        return kri::code::kUnknownError;
    }
    bool tooSmall = false;
    // Both texts are measured before either is written, so the caller learns both needed lengths
    // from one call.
    for (auto [text, count] : {std::pair{first, firstCount}, std::pair{second, secondCount}}) {
        if (text.size() > *CountAt(count)) {
            *CountAt(count) = static_cast<std::uint32_t>(text.size());
            tooSmall = true;
        }
    }
    if (tooSmall) return kri::code::kBufferTooSmall;
    WriteOutputText(first, firstBuffer, firstCount);
    return WriteOutputText(second, secondBuffer, secondCount);
}

}  // namespace devhost

#include "support/call_arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "host/four_char_code.h"

namespace kri::test {

CallArguments::CallArguments(const KRIWord* words, std::size_t count, Call& record,
                             Faults faults)
    : words_(words), count_(count), record_(record), faults_(faults), read_(count, false) {}

template <typename T>
T* CallArguments::Pointer(std::size_t slot) {
    return reinterpret_cast<T*>(words_[slot]);
}

bool CallArguments::Claim(std::size_t slot, std::size_t width) {
    if (slot + width > count_) {
        ADD_FAILURE() << "fake host: argument p" << slot + 1 << " lies outside the call";
        violated_ = true;
        return false;
    }
    std::fill_n(read_.begin() + slot, width, true);
    return true;
}

bool CallArguments::Violation(std::size_t slot, const std::string& what) {
    char code[5];
    FourCharText(record_.code, code);
    ADD_FAILURE() << "fake host: '" << code << "' p" << slot + 1 << ": " << what;
    violated_ = true;
    return false;
}

bool CallArguments::Text(std::size_t slot) {
    if (!Claim(slot, 2)) return false;
    const char* bytes = Pointer<const char>(slot);
    const std::uint32_t* count = Pointer<const std::uint32_t>(slot + 1);
    if (bytes == nullptr || count == nullptr) return Violation(slot, "null text or count");
    const std::uint32_t n = *count;
    if (n == 0) return Violation(slot, "count 0: an input text counts its terminator");
    if (bytes[n - 1] != '\0')
        return Violation(slot, "count " + std::to_string(n) + " but bytes[count - 1] is no NUL");
    if (std::memchr(bytes, '\0', n - 1) != nullptr)
        return Violation(slot, "count " + std::to_string(n) + " is not the text length + 1");
    record_.texts.emplace_back(bytes, n - 1);
    return true;
}

bool CallArguments::CountedText(std::size_t slot) {
    if (!Claim(slot, 2)) return false;
    const char* bytes = Pointer<const char>(slot);
    const std::uint32_t* count = Pointer<const std::uint32_t>(slot + 1);
    if (count == nullptr) return Violation(slot, "null count");
    if (*count > 0 && bytes == nullptr) return Violation(slot, "null text with a count");
    record_.texts.emplace_back(bytes == nullptr ? "" : std::string(bytes, *count));
    return true;
}

bool CallArguments::FixedText(std::size_t slot, std::uint32_t size) {
    if (!Claim(slot, 2)) return false;
    const char* bytes = Pointer<const char>(slot);
    const std::uint32_t* count = Pointer<const std::uint32_t>(slot + 1);
    if (bytes == nullptr || count == nullptr) return Violation(slot, "null text or count");
    if (*count != size)
        return Violation(slot, "count " + std::to_string(*count) + ", expected " +
                                   std::to_string(size));
    const void* end = std::memchr(bytes, '\0', size);
    if (end == nullptr) return Violation(slot, "no NUL within the count");
    record_.texts.emplace_back(bytes, static_cast<const char*>(end) - bytes);
    return true;
}

bool CallArguments::Number(std::size_t slot) {
    if (!Claim(slot, 1)) return false;
    const std::uint32_t* value = Pointer<const std::uint32_t>(slot);
    if (value == nullptr) return Violation(slot, "null number pointer");
    record_.numbers.push_back(*value);
    return true;
}

std::uint32_t* CallArguments::OutNumber(std::size_t slot) {
    if (!Claim(slot, 1)) return nullptr;
    std::uint32_t* value = Pointer<std::uint32_t>(slot);
    if (value == nullptr) Violation(slot, "null number pointer");
    return value;
}

bool CallArguments::Buffer(std::size_t slot) {
    if (!Claim(slot, 2)) return false;
    char* data = Pointer<char>(slot);
    std::uint32_t* count = Pointer<std::uint32_t>(slot + 1);
    if (data == nullptr || count == nullptr) return Violation(slot, "null buffer or count");
    if (*count == 0) return Violation(slot, "buffer capacity 0");
    record_.capacities.push_back(*count);
    buffers_.push_back({data, count, *count});
    return true;
}

bool CallArguments::InOut(std::size_t slot) {
    if (!Buffer(slot)) return false;
    const OutBuffer& buffer = buffers_.back();
    const void* end = std::memchr(buffer.data, '\0', buffer.capacity);
    if (end == nullptr) return Violation(slot, "in-out text has no NUL within the capacity");
    record_.texts.emplace_back(buffer.data, static_cast<const char*>(end) - buffer.data);
    return true;
}

bool CallArguments::RestZero() {
    for (std::size_t slot = 0; slot < count_; ++slot) {
        if (!read_[slot] && words_[slot] != 0) Violation(slot, "unused argument is not 0");
    }
    return !violated_;
}

std::uint32_t CallArguments::Answer(std::initializer_list<std::string_view> list) {
    const std::vector<std::string_view> answers(list);
    if (answers.size() != buffers_.size()) {
        ADD_FAILURE() << "fake host: " << answers.size() << " answers for " << buffers_.size()
                      << " buffers";
        return code::kUnknownError;
    }
    std::vector<std::uint32_t> needs(buffers_.size());
    bool tooSmall = false;
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        needs[i] = Need(buffers_[i], answers[i]);
        tooSmall |= needs[i] != 0;
    }
    if (tooSmall) {
        for (std::size_t i = 0; i < buffers_.size(); ++i) {
            if (needs[i] != 0) *buffers_[i].count = needs[i];
        }
        return code::kBufferTooSmall;
    }
    for (std::size_t i = 0; i < buffers_.size(); ++i) Fill(buffers_[i], answers[i]);
    return code::kOk;
}

std::uint32_t CallArguments::Need(const OutBuffer& buffer, std::string_view answer) const {
    const auto size = static_cast<std::uint32_t>(answer.size());
    if (faults_.tooSmallTwice) return std::max(size, buffer.capacity + 1);
    return size > buffer.capacity ? size : 0;
}

void CallArguments::Fill(const OutBuffer& buffer, std::string_view answer) const {
    std::memcpy(buffer.data, answer.data(), answer.size());
    std::memset(buffer.data + answer.size(), '#', buffer.capacity - answer.size());
    const auto size = static_cast<std::uint32_t>(answer.size());
    *buffer.count = faults_.overstateCount ? buffer.capacity + 64 : size;
}

}  // namespace kri::test

// CallArguments: the p-argument words of one callback call, decoded and checked the way a
// strict host checks them, and the answers written back into the module's buffers.
//
// A slot is an index into the p-arguments (0 is p1). A text or buffer takes two slots: the
// pointer to the bytes, then the pointer to the 32-bit count. Each decoder records what it
// read into the Call and reports a protocol violation as a non-fatal test failure naming
// the code and the argument; the call must then be answered with a failure. The host never
// writes past the capacity the module gave, and fills the unused rest of an answered
// buffer with '#', so a module that relies on a terminator or overstates its capacity is
// caught.
//
// Thread rules: one object per call, used by the thread that made the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/request.h"
#include "support/recorded_call.h"

namespace kri::test {

class CallArguments {
 public:
    // How answers misbehave on purpose, for testing the module's side of the protocol.
    struct Faults {
        bool tooSmallTwice = false;   // answer 'MBtS' whatever the capacity
        bool overstateCount = false;  // on success claim more bytes than the capacity
    };

    // REQUIRES: words holds `count` argument words and outlives this object.
    CallArguments(const KRIWord* words, std::size_t count, Call& record, Faults faults);

    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    // Input text: count = length + 1 and the only NUL at bytes[count - 1].
    bool Text(std::size_t slot);
    // The 'MWtS' text: count = length, any bytes.
    bool CountedText(std::size_t slot);
    // A NUL-terminated text in a buffer whose count is exactly `size` (the 'MHRS' status).
    bool FixedText(std::size_t slot, std::uint32_t size);
    // Pointer to a 32-bit number.
    bool Number(std::size_t slot);
    // Pointer to a 32-bit number the host writes (a database handle, a count); null after
    // a violation.
    std::uint32_t* OutNumber(std::size_t slot);
    // Output buffer with a capacity above 0; kept for Answer.
    bool Buffer(std::size_t slot);
    // In-out buffer: a NUL-terminated input within the capacity, recorded as a text; kept
    // for Answer like an output buffer.
    bool InOut(std::size_t slot);
    // Checks that every slot no decoder read is 0.
    bool RestZero();

    // Whether any decoder or check found a violation.
    bool Violated() const { return violated_; }
    // The decoded texts and numbers, in the order they were decoded.
    const std::string& TextAt(std::size_t index) const { return record_.texts.at(index); }
    std::uint32_t NumberAt(std::size_t index) const { return record_.numbers.at(index); }

    // Answers the kept buffers, one text each, in order. When any text does not fit, sets
    // the count of each such buffer to the length it needs, writes nothing and returns
    // 'MBtS'; otherwise writes every text, sets each count to its length and returns 0.
    std::uint32_t Answer(std::initializer_list<std::string_view> answers);

 private:
    struct OutBuffer {
        char* data;
        std::uint32_t* count;
        std::uint32_t capacity;
    };

    template <typename T>
    T* Pointer(std::size_t slot);
    bool Claim(std::size_t slot, std::size_t width);
    bool Violation(std::size_t slot, const std::string& what);
    // The capacity `buffer` must grow to for `answer`, or 0 when it is large enough.
    std::uint32_t Need(const OutBuffer& buffer, std::string_view answer) const;
    void Fill(const OutBuffer& buffer, std::string_view answer) const;

    const KRIWord* words_;
    std::size_t count_;
    Call& record_;
    Faults faults_;
    std::vector<bool> read_;
    std::vector<OutBuffer> buffers_;
    bool violated_ = false;
};

}  // namespace kri::test

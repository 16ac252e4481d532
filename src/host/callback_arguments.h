// The argument conventions of the host callbacks, shared by every host service call:
// input texts (bytes with a NUL and a count of length + 1), output texts (a module buffer
// and a count holding its capacity, grown once when the host answers 'MBtS'), in-out
// texts, and the calls themselves. A missing callback counts as a failed call.
//
// Thread rules: values on the caller's stack; no shared state.
#pragma once

#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/text_string.h"
#include "host/four_char_code.h"
#include "host/request.h"

namespace kri::host {

// Larger answers than this are treated as a failed call rather than an allocation.
inline constexpr std::uint32_t kMaxHostText = 64u << 20;

template <class T>
KRIWord Word(T* pointer) {
    return reinterpret_cast<KRIWord>(pointer);
}

std::uint32_t CallServer(KRIRequest& request, std::uint32_t code, KRIWord p1 = 0, KRIWord p2 = 0,
                         KRIWord p3 = 0, KRIWord p4 = 0, KRIWord p5 = 0);
std::uint32_t CallDatabase(KRIRequest& request, std::uint32_t code, KRIWord p1 = 0,
                           KRIWord p2 = 0, KRIWord p3 = 0, KRIWord p4 = 0, KRIWord p5 = 0,
                           KRIWord p6 = 0);

// A text the host reads: the bytes and a count of length + 1 (the NUL included).
class InputText {
 public:
    explicit InputText(const KRIString& text) : text_(text), count_(text.Length() + 1) {}
    KRIWord Bytes() const { return Word(text_.CStr()); }
    KRIWord Count() { return Word(&count_); }

 private:
    KRIString text_;
    std::uint32_t count_;
};

// A buffer the host fills, zeroed when made and when grown, so that a host that writes
// nothing leaves no stray bytes. In-out texts start with their input copied in, NUL
// included, and get it copied in again when the buffer grows.
class OutputText {
 public:
    explicit OutputText(std::uint32_t capacity);
    OutputText(const KRIString& input, std::uint32_t capacity);
    KRIWord Bytes() { return Word(buffer_.Data()); }
    KRIWord Count() { return Word(&count_); }
    // After 'MBtS': grows to the count the host asked for (never below the current
    // capacity). False when the request is unusable.
    bool Grow();
    // The first count bytes, never more than the buffer holds.
    KRIString Text() const;
    // Text() up to its first NUL: a name, which holds none. What a host that wrote
    // nothing leaves gives the empty name.
    KRIString Name() const;

 private:
    void Fill();

    KRIBuffer buffer_;
    KRIString input_;
    std::uint32_t count_;
};

// Makes the call that `call` performs, and once more after growing the outputs when the
// host answers 'MBtS'. Returns 0 on success, otherwise the failing result (a second
// 'MBtS' included).
template <class Call, class... Outputs>
std::uint32_t CallWithRegrow(Call call, Outputs&... outputs) {
    std::uint32_t result = call();
    if (result != code::kBufferTooSmall) return result;
    if (!(outputs.Grow() && ...)) return result;
    return call();
}

}  // namespace kri::host

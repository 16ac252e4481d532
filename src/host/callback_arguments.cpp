#include "host/callback_arguments.h"

#include <cstring>

namespace kri::host {

std::uint32_t CallServer(KRIRequest& request, std::uint32_t code, KRIWord p1, KRIWord p2,
                         KRIWord p3, KRIWord p4, KRIWord p5) {
    if (!request.serverCallback) return code::kUnknownError;
    return request.serverCallback(request.context, code, p1, p2, p3, p4, p5);
}

std::uint32_t CallDatabase(KRIRequest& request, std::uint32_t code, KRIWord p1, KRIWord p2,
                           KRIWord p3, KRIWord p4, KRIWord p5, KRIWord p6) {
    if (!request.databaseCallback) return code::kUnknownError;
    return request.databaseCallback(request.context, code, p1, p2, p3, p4, p5, p6);
}

OutputText::OutputText(std::uint32_t capacity)
    : buffer_(capacity, KRIBuffer::kZero), count_(capacity) {}

OutputText::OutputText(const KRIString& input, std::uint32_t capacity)
    : buffer_(capacity > input.Length() ? capacity : input.Length() + 1, KRIBuffer::kZero),
      input_(input),
      count_(buffer_.Size()) {
    Fill();
}

void OutputText::Fill() {
    input_.CopyTo(reinterpret_cast<char*>(buffer_.Data()), buffer_.Size());
}

bool OutputText::Grow() {
    const std::uint32_t wanted = count_ > buffer_.Size() ? count_ : buffer_.Size();
    if (wanted == 0 || wanted > kMaxHostText) return false;
    buffer_.Resize(wanted, KRIBuffer::kZero);
    count_ = buffer_.Size();
    Fill();
    return true;
}

KRIString OutputText::Text() const {
    const std::uint32_t n = count_ < buffer_.Size() ? count_ : buffer_.Size();
    return KRIString(reinterpret_cast<const char*>(buffer_.Data()), n);
}

KRIString OutputText::Name() const {
    const std::uint32_t n = count_ < buffer_.Size() ? count_ : buffer_.Size();
    const auto* bytes = reinterpret_cast<const char*>(buffer_.Data());
    const void* nul = n == 0 ? nullptr : std::memchr(bytes, '\0', n);
    return KRIString(bytes, nul ? std::uint32_t(static_cast<const char*>(nul) - bytes) : n);
}

}  // namespace kri::host

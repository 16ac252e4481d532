#include "host/callback_arguments.h"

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

OutputText::OutputText(std::uint32_t capacity) : buffer_(capacity), count_(capacity) {}

OutputText::OutputText(const KRIString& input, std::uint32_t capacity)
    : buffer_(capacity > input.Length() ? capacity : input.Length() + 1),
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
    buffer_.Resize(wanted);
    count_ = buffer_.Size();
    Fill();
    return true;
}

KRIString OutputText::Text() const {
    const std::uint32_t n = count_ < buffer_.Size() ? count_ : buffer_.Size();
    return KRIString(reinterpret_cast<const char*>(buffer_.Data()), n);
}

}  // namespace kri::host

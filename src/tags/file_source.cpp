#include "tags/file_source.h"

#include <algorithm>
#include <cstring>

KRIFileSource::KRIFileSource(const KRIString& folder, const KRIString& path) {
    if (file_.OpenInside(folder, path) && !file_.Size(size_)) size_ = 0;
}

KRIFileSource::~KRIFileSource() = default;

bool KRIFileSource::Refill() {
    if (!file_.IsOpen() || position_ >= size_) return false;
    const std::uint64_t left = size_ - position_;
    const std::size_t wanted = left < kBufferSize ? std::size_t(left) : kBufferSize;
    const std::ptrdiff_t read = file_.ReadAt(position_, buffer_, wanted);
    if (read <= 0) return false;
    filled_ = std::uint32_t(read);
    next_ = 0;
    position_ += std::uint64_t(read);
    return true;
}

bool KRIFileSource::Next(std::uint8_t& byte) {
    if (next_ == filled_ && !Refill()) return false;
    byte = buffer_[next_++];
    return true;
}

std::uint32_t KRIFileSource::Read(std::uint8_t* out, std::uint32_t count) {
    std::uint32_t n = 0;
    while (n < count && (next_ < filled_ || Refill())) {
        const std::uint32_t piece = std::min(count - n, filled_ - next_);
        std::memcpy(out + n, buffer_ + next_, piece);
        next_ += piece;
        n += piece;
    }
    return n;
}

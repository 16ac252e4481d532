#include "tags/file_source.h"

#include <algorithm>
#include <cstring>

#include "files/system_path.h"

namespace fs = kri::platform;

KRIFileSource::KRIFileSource(const KRIString& folder, const KRIString& path)
    : file_(fs::OpenFileInside(kri::SystemPath(folder), kri::SystemPath(path), fs::FileSharing::kReaders)) {
    if (file_.IsValid() && !fs::FileSize(file_, size_)) size_ = 0;
}

KRIFileSource::~KRIFileSource() { fs::Close(file_); }

bool KRIFileSource::Refill() {
    if (!file_.IsValid() || position_ >= size_) return false;
    const std::uint64_t left = size_ - position_;
    const std::size_t wanted = left < kBufferSize ? std::size_t(left) : kBufferSize;
    const std::ptrdiff_t read = fs::ReadAt(file_, position_, buffer_, wanted);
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

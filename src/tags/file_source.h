// KRIFileSource: hands out the bytes of one file in order, for an attachment that
// kriSendMail reads from disk. The file is opened read-only (others may read it too), and
// only when it lies inside the module folder once every link is followed, so a link
// there to a file or folder elsewhere attaches nothing. It is read 2048 bytes at a time
// from where the last read ended, until the size it had when opened is used up or a read
// fails.
//
// Thread rules: a source is used by one thread at a time. Not copyable: it owns the open
// file, closed on destruction.
#pragma once

#include <cstdint>

#include "files/file_reader.h"
#include "foundation/byte_source.h"
#include "foundation/text_string.h"

class KRIFileSource final : public KRIByteSource {
 public:
    static constexpr std::uint32_t kBufferSize = 2048;

    // Opens the file at path if it lies inside folder.
    KRIFileSource(const KRIString& folder, const KRIString& path);
    ~KRIFileSource() override;
    KRIFileSource(const KRIFileSource&) = delete;
    KRIFileSource& operator=(const KRIFileSource&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    // The file's size when it was opened; 0 when it could not be opened.
    std::uint64_t Size() const { return size_; }

    bool Next(std::uint8_t& byte) override;
    std::uint32_t Read(std::uint8_t* out, std::uint32_t count) override;

 private:
    bool Refill();

    kri::files::FileReader file_;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;  // of the byte after the buffer's last
    std::uint8_t buffer_[kBufferSize];
    std::uint32_t filled_ = 0;
    std::uint32_t next_ = 0;
};

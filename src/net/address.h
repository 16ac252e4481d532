// KRIAddress: an IPv4 address as a number (the first byte of the dotted form most
// significant) together with its dotted decimal text ("192.168.0.1"). A new address is
// 127.0.0.1; setting the number rebuilds the text.
//
// Thread rules: a plain value used by one thread at a time; intentionally copyable.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

class KRIAddress : public KRIObject {
 public:
    static constexpr std::uint32_t kLoopback = 0x7F000001;

    KRIAddress() { Set(kLoopback); }
    explicit KRIAddress(std::uint32_t address) { Set(address); }
    KRIAddress(const KRIAddress&) = default;
    KRIAddress& operator=(const KRIAddress&) = default;
    ~KRIAddress() override = default;

    void Set(std::uint32_t address);
    std::uint32_t Value() const { return address_; }
    const KRIString& Text() const { return text_; }

 private:
    std::uint32_t address_ = 0;
    KRIString text_;
};

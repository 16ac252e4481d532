// KRINameKey: a name together with the 32-bit hash of its text (case-insensitive for
// every key the module builds), used to compare tag, parameter, action and keyword
// names. Two keys are equal exactly when their hashes are equal; names are not compared.
//
// Thread rules: as KRIString. Intentionally copyable.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

class KRINameKey : public KRIObject {
 public:
    // The empty name with the case-sensitive hash of the empty text.
    KRINameKey();
    KRINameKey(const KRIString& name, bool caseless);
    KRINameKey(const char* name, bool caseless);
    KRINameKey(const KRINameKey&) = default;
    KRINameKey& operator=(const KRINameKey&) = default;
    ~KRINameKey() override = default;

    bool operator==(const KRINameKey& other) const { return hash_ == other.hash_; }
    const KRIString& Name() const { return name_; }
    std::uint32_t Hash() const { return hash_; }

 private:
    KRIString name_;
    std::uint32_t hash_;
};

// KRIString: the module's one text type. A byte string with an explicit length (it may
// hold NUL and any byte value) that always keeps a NUL after its last byte. Copies share
// one representation until one of them changes (copy on write); copying costs one
// counter update, so strings are passed by value.
//
// Positions and counts outside the text are clipped, never reported. Flags of the
// searching and comparing operations: kCaseless compares upper-case forms of ASCII
// letters; kBackward (Find and ReplaceAll only) searches from the end towards the start.
//
// Thread rules: a string is used by one thread at a time. The share count is atomic, so
// two threads may each hold a copy of one representation (a text handed to a mail thread)
// and copy or release theirs independently; a change always detaches first.
#pragma once

#include <cstdint>

#include "foundation/object.h"

namespace kri {
// Results of Compare. Their bytes in memory, from the lowest address, spell the letters.
inline constexpr std::uint32_t kLess = 0x7373654C;     // "Less"
inline constexpr std::uint32_t kGreater = 0x72747247;  // "Grtr"
inline constexpr std::uint32_t kEqual = 0x20757145;    // "Equ "

inline constexpr std::uint32_t kCaseless = 1;
inline constexpr std::uint32_t kBackward = 2;

// ASCII case mapping; bytes 0x80..0xFF map to themselves.
inline char ToUpperByte(char c) { return (c >= 'a' && c <= 'z') ? char(c - 0x20) : c; }
inline char ToLowerByte(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 0x20) : c; }
}  // namespace kri

class KRIString : public KRIObject {
 public:
    KRIString();
    explicit KRIString(char byte);
    KRIString(const char* bytes, std::uint32_t count);
    KRIString(const char* text);  // NOLINT: texts convert implicitly, as literals do
    KRIString(const KRIString& other);
    KRIString(KRIString&& other) noexcept;
    ~KRIString() override;

    KRIString& operator=(const KRIString& other);
    KRIString& operator=(KRIString&& other) noexcept;
    KRIString& operator=(const char* text);
    KRIString& operator=(char byte);
    KRIString& Assign(const char* bytes, std::uint32_t count);
    void Clear();

    std::uint32_t Length() const;
    bool IsEmpty() const { return Length() == 0; }
    // Always NUL-terminated; valid until the string changes or is destroyed.
    const char* CStr() const;
    // REQUIRES: i <= Length().
    char CharAt(std::uint32_t i) const { return CStr()[i]; }
    // REQUIRES: i < Length().
    void SetCharAt(std::uint32_t i, char byte);
    // True for "true", "t", "yes", "y", "on" or "1" in any case.
    bool ToBoolean() const;

    KRIString& Append(char byte);
    KRIString& Append(const char* text);
    KRIString& Append(const char* bytes, std::uint32_t count);
    KRIString& Append(const KRIString& text);
    KRIString& operator+=(const KRIString& text) { return Append(text); }
    KRIString& operator+=(const char* text) { return Append(text); }
    KRIString& operator+=(char byte) { return Append(byte); }

    // A position beyond the length means the end.
    void Insert(std::uint32_t position, char byte);
    void Insert(std::uint32_t position, const char* bytes, std::uint32_t count);
    void Insert(std::uint32_t position, const char* text);
    void Insert(std::uint32_t position, const KRIString& text);
    void Erase(std::uint32_t start, std::uint32_t count);
    // Erases and hands the removed bytes to out (empty when nothing was removed).
    void Extract(std::uint32_t start, std::uint32_t count, KRIString& out);
    // Returns the change of length.
    std::int32_t Replace(std::uint32_t start, std::uint32_t count, const KRIString& replacement);
    // Returns how many occurrences were replaced.
    std::uint32_t ReplaceAll(const KRIString& needle, const KRIString& replacement,
                             std::uint32_t flags = 0);

    // The trim and remove operations return how many bytes they removed (0..Length()).
    // Removes the leading bytes found in the NUL-terminated set. REQUIRES: set != nullptr.
    std::uint32_t TrimLeadingSet(const char* set);
    // Removes the trailing bytes found in the NUL-terminated set. REQUIRES: set != nullptr.
    std::uint32_t TrimTrailingSet(const char* set);
    // Removes up to limit copies of byte from the end.
    std::uint32_t TrimTrailingByte(char byte, std::uint32_t limit);
    // Removes the first n bytes, or all of them when n > Length().
    std::uint32_t RemoveFirst(std::uint32_t n);
    // Removes the last n bytes, or all of them when n > Length().
    std::uint32_t RemoveLast(std::uint32_t n);
    void ToUpper(std::uint32_t start = 0, std::uint32_t count = UINT32_MAX);
    void ToLower(std::uint32_t start = 0, std::uint32_t count = UINT32_MAX);
    void Reverse();

    // Writable access to n bytes followed by a NUL; null while a buffer is held.
    char* GetBuffer(std::uint32_t n);
    // Ends GetBuffer with the final length n (-1: up to the first NUL in the buffer).
    void ReleaseBuffer(std::int32_t n = -1);
    void Reserve(std::uint32_t n);

    // Find looks for the needle lying wholly inside a window of at most range bytes.
    // Forward: the window begins at start and the first match wins; a start at or beyond
    // Length() finds nothing. kBackward: the window ends at start (inclusive, clipped to
    // the last byte) and the last match wins. Returns true and sets position to the
    // match's first byte, counted from the start of the text; returns false, leaving
    // position unchanged, when there is no match or the needle is empty.
    bool Find(char needle, std::uint32_t start, std::uint32_t range, std::uint32_t flags,
              std::uint32_t& position) const;
    bool Find(const char* bytes, std::uint32_t count, std::uint32_t start, std::uint32_t range,
              std::uint32_t flags, std::uint32_t& position) const;
    bool Find(const char* text, std::uint32_t start, std::uint32_t range, std::uint32_t flags,
              std::uint32_t& position) const;
    bool Find(const KRIString& needle, std::uint32_t start, std::uint32_t range,
              std::uint32_t flags, std::uint32_t& position) const;

    bool StartsWith(const KRIString& needle, std::uint32_t flags = 0) const;
    bool EndsWith(const KRIString& needle, std::uint32_t flags = 0) const;
    KRIString Substring(std::uint32_t start, std::uint32_t count = UINT32_MAX) const;

    // kri::kLess, kri::kGreater or kri::kEqual.
    std::uint32_t Compare(const char* bytes, std::uint32_t count, std::uint32_t flags) const;
    std::uint32_t Compare(const char* text, std::uint32_t flags = 0) const;
    std::uint32_t Compare(const KRIString& other, std::uint32_t flags = 0) const;
    bool operator==(const KRIString& other) const { return Compare(other) == kri::kEqual; }
    bool operator==(const char* text) const { return Compare(text) == kri::kEqual; }

    // Copies at most size - 1 bytes and a NUL; returns the text bytes copied.
    std::uint32_t CopyTo(char* buffer, std::uint32_t size) const;

    std::uint32_t Hash() const;
    std::uint32_t HashCaseless() const;

    struct Representation;

 private:
    explicit KRIString(Representation* rep) : rep_(rep) {}
    char* Bytes();
    // Makes the representation unique and sets the length to n, keeping the first bytes.
    char* MakeUnique(std::uint32_t n);
    void ChangeCase(std::uint32_t start, std::uint32_t count, char (*map)(char));

    Representation* rep_;
};

KRIString operator+(const KRIString& left, const KRIString& right);
KRIString operator+(const KRIString& left, const char* right);

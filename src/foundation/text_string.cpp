#include "foundation/text_string.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

#include "foundation/memory.h"
#include "foundation/text_hash.h"

// One block holds the header and, right after it, the capacity's bytes.
struct KRIString::Representation {
    std::atomic<std::int32_t> shares;
    std::uint32_t length;
    std::uint32_t capacity;
    std::uint8_t bufferLock;

    char* Bytes() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

using Rep = KRIString::Representation;

// The process-wide empty representation: static storage, never counted, never released,
// never written (every change detaches from it first).
struct EmptyStorage {
    Rep rep;
    char text[1];
};
constinit EmptyStorage emptyStorage{{{1}, 0, 1, 0}, {0}};
static_assert(offsetof(EmptyStorage, text) == sizeof(Rep));

Rep* EmptyRep() { return &emptyStorage.rep; }

// The smallest multiple of 32 greater than n.
std::uint32_t CapacityFor(std::uint32_t n) {
    if (n >= UINT32_MAX - 32) throw KRIObject::MemoryAllocationFailure();
    return (n + 32) & ~31u;
}

Rep* NewRep(std::uint32_t n) {
    const std::uint32_t capacity = CapacityFor(n);
    void* block = kri::AllocateBlock(sizeof(Rep) + capacity);
    if (!block) throw KRIObject::MemoryAllocationFailure();
    Rep* rep = static_cast<Rep*>(block);
    rep->shares.store(1, std::memory_order_relaxed);
    rep->length = n;
    rep->capacity = capacity;
    rep->bufferLock = 0;
    rep->Bytes()[n] = '\0';
    return rep;
}

Rep* Retain(Rep* rep) {
    if (rep != EmptyRep()) rep->shares.fetch_add(1, std::memory_order_relaxed);
    return rep;
}

void Drop(Rep* rep) {
    if (rep == EmptyRep()) return;
    if (rep->shares.fetch_sub(1, std::memory_order_acq_rel) == 1) kri::ReleaseBlock(rep);
}

bool IsShared(Rep* rep) {
    return rep == EmptyRep() || rep->shares.load(std::memory_order_acquire) > 1;
}

inline unsigned char Folded(char c, bool caseless) {
    return static_cast<unsigned char>(caseless ? kri::ToUpperByte(c) : c);
}

bool SameBytes(const char* a, const char* b, std::uint32_t n, bool caseless) {
    if (!caseless) return std::memcmp(a, b, n) == 0;
    for (std::uint32_t i = 0; i < n; ++i)
        if (Folded(a[i], true) != Folded(b[i], true)) return false;
    return true;
}

bool InSet(char c, const char* set) {
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

// The plain scan over the candidate windows [low, high] (positions of the window's first
// byte), forward from low or backward from high. Returns the match or -1.
std::int64_t PlainSearch(const char* text, std::int64_t low, std::int64_t high, const char* needle,
                         std::uint32_t n, bool caseless, bool backward) {
    if (n == 1 && !caseless && !backward) {
        const void* hit = std::memchr(text + low, needle[0], std::size_t(high - low + 1));
        return hit ? static_cast<const char*>(hit) - text : -1;
    }
    for (std::int64_t i = 0; i <= high - low; ++i) {
        const std::int64_t p = backward ? high - i : low + i;
        if (SameBytes(text + p, needle, n, caseless)) return p;
    }
    return -1;
}

// Horspool search over the same windows; it pays a 256-entry table per call, so it is used
// only where the windows are many and the needle long enough to skip by.
std::int64_t SkipSearch(const char* text, std::int64_t low, std::int64_t high, const char* needle,
                        std::uint32_t n, bool caseless, bool backward) {
    constexpr std::int64_t kPlainWindows = 64;
    if (n < 3 || high - low < kPlainWindows)
        return PlainSearch(text, low, high, needle, n, caseless, backward);
    std::uint32_t skip[256];
    for (auto& s : skip) s = n;
    if (!backward) {
        for (std::uint32_t i = 0; i + 1 < n; ++i) skip[Folded(needle[i], caseless)] = n - 1 - i;
        for (std::int64_t p = low; p <= high; p += skip[Folded(text[p + n - 1], caseless)])
            if (SameBytes(text + p, needle, n, caseless)) return p;
    } else {
        for (std::uint32_t i = n - 1; i >= 1; --i) skip[Folded(needle[i], caseless)] = i;
        for (std::int64_t p = high; p >= low; p -= skip[Folded(text[p], caseless)])
            if (SameBytes(text + p, needle, n, caseless)) return p;
    }
    return -1;
}

}  // namespace

KRIString::KRIString() : rep_(EmptyRep()) {}

KRIString::KRIString(char byte) : rep_(NewRep(1)) { rep_->Bytes()[0] = byte; }

KRIString::KRIString(const char* bytes, std::uint32_t count)
    : rep_(count == 0 ? EmptyRep() : NewRep(count)) {
    if (count != 0) std::memcpy(rep_->Bytes(), bytes, count);
}

KRIString::KRIString(const char* text)
    : KRIString(text, text ? std::uint32_t(std::strlen(text)) : 0) {}

KRIString::KRIString(const KRIString& other) : KRIObject(), rep_(Retain(other.rep_)) {}

KRIString::KRIString(KRIString&& other) noexcept : KRIObject(), rep_(other.rep_) {
    other.rep_ = EmptyRep();
}

KRIString::~KRIString() { Drop(rep_); }

KRIString& KRIString::operator=(const KRIString& other) {
    if (rep_ != other.rep_) {
        Rep* old = rep_;
        rep_ = Retain(other.rep_);
        Drop(old);
    }
    return *this;
}

KRIString& KRIString::operator=(KRIString&& other) noexcept {
    if (this != &other) {
        Drop(rep_);
        rep_ = other.rep_;
        other.rep_ = EmptyRep();
    }
    return *this;
}

KRIString& KRIString::operator=(const char* text) {
    return Assign(text, text ? std::uint32_t(std::strlen(text)) : 0);
}

KRIString& KRIString::operator=(char byte) { return Assign(&byte, 1); }

KRIString& KRIString::Assign(const char* bytes, std::uint32_t count) {
    KRIString source(bytes, count);  // the bytes may lie inside this string
    char* p = MakeUnique(count);
    if (count != 0) std::memcpy(p, source.CStr(), count);
    return *this;
}

void KRIString::Clear() {
    Drop(rep_);
    rep_ = EmptyRep();
}

std::uint32_t KRIString::Length() const { return rep_->length; }

const char* KRIString::CStr() const { return rep_->Bytes(); }

char* KRIString::Bytes() { return rep_->Bytes(); }

char* KRIString::MakeUnique(std::uint32_t n) {
    const bool shared = IsShared(rep_);
    if (!shared && n < rep_->capacity) {
        rep_->length = n;
        rep_->Bytes()[n] = '\0';
        return rep_->Bytes();
    }
    // A text that outgrows its own block gets half as much room again, so building a long
    // text by appends copies it a bounded number of times rather than once per 32 bytes.
    std::uint32_t room = n;
    if (!shared && rep_->capacity / 2 < UINT32_MAX / 4 && n < rep_->capacity + rep_->capacity / 2)
        room = rep_->capacity + rep_->capacity / 2;
    Rep* fresh = NewRep(room);
    fresh->length = n;
    fresh->Bytes()[n] = '\0';
    const std::uint32_t kept = rep_->length < n ? rep_->length : n;
    if (kept != 0) std::memcpy(fresh->Bytes(), rep_->Bytes(), kept);
    Drop(rep_);
    rep_ = fresh;
    return fresh->Bytes();
}

void KRIString::SetCharAt(std::uint32_t i, char byte) {
    if (i >= Length()) return;
    MakeUnique(Length())[i] = byte;
}

bool KRIString::ToBoolean() const {
    static const char* const kTrue[] = {"true", "t", "yes", "y", "on", "1"};
    for (const char* word : kTrue)
        if (Compare(word, kri::kCaseless) == kri::kEqual) return true;
    return false;
}

KRIString& KRIString::Append(char byte) { return Append(&byte, 1); }

KRIString& KRIString::Append(const char* text) {
    return Append(text, text ? std::uint32_t(std::strlen(text)) : 0);
}

KRIString& KRIString::Append(const char* bytes, std::uint32_t count) {
    Insert(Length(), bytes, count);
    return *this;
}

KRIString& KRIString::Append(const KRIString& text) {
    // Appending to the shared empty text just shares the other representation.
    if (rep_ == EmptyRep()) return *this = text;
    Insert(Length(), text);
    return *this;
}

void KRIString::Insert(std::uint32_t position, char byte) { Insert(position, &byte, 1); }

void KRIString::Insert(std::uint32_t position, const char* text) {
    Insert(position, text, text ? std::uint32_t(std::strlen(text)) : 0);
}

void KRIString::Insert(std::uint32_t position, const KRIString& text) {
    const KRIString keep(text);  // keeps the bytes alive if text is this string
    Insert(position, keep.CStr(), keep.Length());
}

void KRIString::Insert(std::uint32_t position, const char* bytes, std::uint32_t count) {
    if (count == 0) return;
    const char* own = rep_->Bytes();
    if (bytes >= own && bytes < own + rep_->capacity) {
        const KRIString copy(bytes, count);
        Insert(position, copy.CStr(), count);
        return;
    }
    const std::uint32_t length = Length();
    if (position > length) position = length;
    if (count > UINT32_MAX - 64 - length) throw KRIObject::MemoryAllocationFailure();
    char* p = MakeUnique(length + count);
    std::memmove(p + position + count, p + position, length - position);
    std::memcpy(p + position, bytes, count);
}

void KRIString::Erase(std::uint32_t start, std::uint32_t count) {
    Replace(start, count, KRIString());
}

void KRIString::Extract(std::uint32_t start, std::uint32_t count, KRIString& out) {
    out = Substring(start, count);
    Erase(start, count);
}

std::int32_t KRIString::Replace(std::uint32_t start, std::uint32_t count,
                                const KRIString& replacement) {
    const std::uint32_t length = Length();
    if (start >= length) return 0;
    if (count > length - start) count = length - start;
    const KRIString with(replacement);
    const std::uint32_t n = with.Length();
    const std::uint32_t tail = start + count;
    if (n > count) {
        char* p = MakeUnique(length - count + n);
        std::memmove(p + start + n, p + tail, length - tail);
        std::memcpy(p + start, with.CStr(), n);
    } else {
        char* p = MakeUnique(length);
        std::memcpy(p + start, with.CStr(), n);
        std::memmove(p + start + n, p + tail, length - tail);
        MakeUnique(length - count + n);
    }
    return std::int32_t(n) - std::int32_t(count);
}

std::uint32_t KRIString::ReplaceAll(const KRIString& needle, const KRIString& replacement,
                                    std::uint32_t flags) {
    const KRIString what(needle), with(replacement);
    const bool backward = flags & kri::kBackward;
    std::uint32_t count = 0;
    std::uint32_t from = backward ? Length() : 0;
    std::uint32_t found;
    while (Find(what, from, UINT32_MAX, flags, found)) {
        Replace(found, what.Length(), with);
        ++count;
        if (backward) {
            // The next occurrence must end before the text just put in, so the search
            // moves strictly towards the start even when the replacement holds the needle.
            if (found == 0) break;
            from = found - 1;
        } else {
            from = found + with.Length();
        }
    }
    return count;
}

std::uint32_t KRIString::TrimLeadingSet(const char* set) {
    std::uint32_t n = 0;
    const std::uint32_t length = Length();
    while (n < length && InSet(CStr()[n], set)) ++n;
    return RemoveFirst(n);
}

std::uint32_t KRIString::TrimTrailingSet(const char* set) {
    std::uint32_t n = 0;
    const std::uint32_t length = Length();
    while (n < length && InSet(CStr()[length - 1 - n], set)) ++n;
    return RemoveLast(n);
}

std::uint32_t KRIString::TrimTrailingByte(char byte, std::uint32_t limit) {
    std::uint32_t n = 0;
    const std::uint32_t length = Length();
    while (n < limit && n < length && CStr()[length - 1 - n] == byte) ++n;
    return RemoveLast(n);
}

std::uint32_t KRIString::RemoveFirst(std::uint32_t n) {
    if (n > Length()) n = Length();
    if (n != 0) Erase(0, n);
    return n;
}

std::uint32_t KRIString::RemoveLast(std::uint32_t n) {
    if (n > Length()) n = Length();
    if (n != 0) MakeUnique(Length() - n);
    return n;
}

void KRIString::ChangeCase(std::uint32_t start, std::uint32_t count, char (*map)(char)) {
    const std::uint32_t length = Length();
    if (start >= length) return;
    if (count > length - start) count = length - start;
    char* p = MakeUnique(length);
    for (std::uint32_t i = start; i < start + count; ++i) p[i] = map(p[i]);
}

void KRIString::ToUpper(std::uint32_t start, std::uint32_t count) {
    ChangeCase(start, count, kri::ToUpperByte);
}

void KRIString::ToLower(std::uint32_t start, std::uint32_t count) {
    ChangeCase(start, count, kri::ToLowerByte);
}

void KRIString::Reverse() {
    const std::uint32_t length = Length();
    if (length < 2) return;
    char* p = MakeUnique(length);
    for (std::uint32_t i = 0, j = length - 1; i < j; ++i, --j) {
        const char t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
}

char* KRIString::GetBuffer(std::uint32_t n) {
    if (rep_->bufferLock) return nullptr;
    char* p = MakeUnique(n);
    rep_->bufferLock = 1;
    return p;
}

void KRIString::ReleaseBuffer(std::int32_t n) {
    if (!rep_->bufferLock) return;
    const std::uint32_t held = rep_->length;
    std::uint32_t length = held;
    if (n < 0) {
        const void* nul = std::memchr(rep_->Bytes(), 0, held);
        if (nul) length = std::uint32_t(static_cast<const char*>(nul) - rep_->Bytes());
    } else if (std::uint32_t(n) < held) {
        length = std::uint32_t(n);
    }
    rep_->length = length;
    rep_->Bytes()[length] = '\0';
    rep_->bufferLock = 0;
}

void KRIString::Reserve(std::uint32_t n) {
    const std::uint32_t length = Length();
    if (!IsShared(rep_) && n < rep_->capacity) return;
    Rep* fresh = NewRep(n > length ? n : length);
    std::memcpy(fresh->Bytes(), rep_->Bytes(), length + 1);
    fresh->length = length;
    Drop(rep_);
    rep_ = fresh;
}

bool KRIString::Find(char needle, std::uint32_t start, std::uint32_t range, std::uint32_t flags,
                     std::uint32_t& position) const {
    return Find(&needle, 1, start, range, flags, position);
}

bool KRIString::Find(const char* text, std::uint32_t start, std::uint32_t range,
                     std::uint32_t flags, std::uint32_t& position) const {
    return Find(text, text ? std::uint32_t(std::strlen(text)) : 0, start, range, flags, position);
}

bool KRIString::Find(const KRIString& needle, std::uint32_t start, std::uint32_t range,
                     std::uint32_t flags, std::uint32_t& position) const {
    return Find(needle.CStr(), needle.Length(), start, range, flags, position);
}

bool KRIString::Find(const char* bytes, std::uint32_t n, std::uint32_t start, std::uint32_t range,
                     std::uint32_t flags, std::uint32_t& position) const {
    const std::int64_t length = Length();
    const bool caseless = flags & kri::kCaseless;
    std::int64_t low, high;
    if (!(flags & kri::kBackward)) {
        if (start >= length || n == 0) return false;
        const std::int64_t span = std::min<std::int64_t>(range, length - start);
        if (span < n) return false;
        low = start;
        high = start + span - n;
    } else {
        const std::int64_t from = start >= length ? length - 1 : start;
        const std::int64_t span = std::min<std::int64_t>(range, from + 1);
        if (n == 0 || span < n) return false;
        high = from - n + 1;
        low = from - span + 1;
    }
    const std::int64_t found =
        SkipSearch(CStr(), low, high, bytes, n, caseless, flags & kri::kBackward);
    if (found < 0) return false;
    position = std::uint32_t(found);
    return true;
}

bool KRIString::StartsWith(const KRIString& needle, std::uint32_t flags) const {
    const std::uint32_t n = needle.Length();
    return n != 0 && n <= Length() && SameBytes(CStr(), needle.CStr(), n, flags & kri::kCaseless);
}

bool KRIString::EndsWith(const KRIString& needle, std::uint32_t flags) const {
    const std::uint32_t n = needle.Length();
    return n != 0 && n <= Length() &&
           SameBytes(CStr() + Length() - n, needle.CStr(), n, flags & kri::kCaseless);
}

KRIString KRIString::Substring(std::uint32_t start, std::uint32_t count) const {
    const std::uint32_t length = Length();
    if (start >= length) return KRIString();
    if (start == 0 && count >= length) return *this;
    if (count > length - start) count = length - start;
    return KRIString(CStr() + start, count);
}

std::uint32_t KRIString::Compare(const char* bytes, std::uint32_t m, std::uint32_t flags) const {
    if (bytes == CStr() && m == Length()) return kri::kEqual;
    const bool caseless = flags & kri::kCaseless;
    const std::uint32_t length = Length();
    const char* text = CStr();
    for (std::uint32_t i = 0; i < length && i < m; ++i) {
        const auto a = static_cast<signed char>(caseless ? kri::ToUpperByte(text[i]) : text[i]);
        const auto b = static_cast<signed char>(caseless ? kri::ToUpperByte(bytes[i]) : bytes[i]);
        if (a != b) return a < b ? kri::kLess : kri::kGreater;
    }
    if (length == m) return kri::kEqual;
    return length < m ? kri::kLess : kri::kGreater;
}

std::uint32_t KRIString::Compare(const char* text, std::uint32_t flags) const {
    return Compare(text, text ? std::uint32_t(std::strlen(text)) : 0, flags);
}

std::uint32_t KRIString::Compare(const KRIString& other, std::uint32_t flags) const {
    if (rep_ == other.rep_) return kri::kEqual;
    return Compare(other.CStr(), other.Length(), flags);
}

std::uint32_t KRIString::CopyTo(char* buffer, std::uint32_t size) const {
    if (!buffer || size == 0) return 0;
    const std::uint32_t n = Length() < size - 1 ? Length() : size - 1;
    std::memcpy(buffer, CStr(), n);
    buffer[n] = '\0';
    return n;
}

std::uint32_t KRIString::Hash() const { return kri::TextHash(CStr(), Length()); }

std::uint32_t KRIString::HashCaseless() const { return kri::TextHashCaseless(CStr(), Length()); }

KRIString operator+(const KRIString& left, const KRIString& right) {
    KRIString result(left);
    result.Append(right);
    return result;
}

KRIString operator+(const KRIString& left, const char* right) {
    KRIString result(left);
    result.Append(right);
    return result;
}

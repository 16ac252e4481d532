// The request block the host hands to ProcessKRIRequest, and the callback signatures.
//
// This header is the binary interface between the host web server and the module. It is
// shared, unchanged, by the module, the development host and the test hosts. Every
// pointer-carrying slot is one machine word, so the block is 32 bytes with the fields at
// 8..28 on a 32-bit target and 64 bytes with the fields at 16..56 on a 64-bit one.
// Counts, handles, record numbers and type codes stay 32-bit values passed by pointer.
//
// Thread rules: the block and everything it points to are valid only during the call
// that carries them; the module keeps only the allocate/release entries from 'MIni' on.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define KRI_ENTRY __stdcall
#else
#define KRI_ENTRY
#endif
// The callbacks and the allocator pair use the platform's C convention.
#define KRI_HOSTCALL

using KRIWord = std::uintptr_t;

extern "C" {

typedef std::uint32_t(KRI_HOSTCALL* KRIServerCallback)(KRIWord context, KRIWord code, KRIWord p1,
                                                       KRIWord p2, KRIWord p3, KRIWord p4,
                                                       KRIWord p5);
typedef std::uint32_t(KRI_HOSTCALL* KRIDatabaseCallback)(KRIWord context, KRIWord code,
                                                         KRIWord p1, KRIWord p2, KRIWord p3,
                                                         KRIWord p4, KRIWord p5, KRIWord p6);
typedef void*(KRI_HOSTCALL* KRIAllocate)(KRIWord byteCount);
typedef void(KRI_HOSTCALL* KRIRelease)(void* block);

struct KRIRequest {
    KRIWord hostReserved[2];              // the host's own; never read by the module
    KRIWord context;                      // passed back as the first callback argument
    KRIWord selector;                     // four-character code of the event
    KRIServerCallback serverCallback;     // page, tag, form, preference, registration services
    KRIDatabaseCallback databaseCallback; // the server's record database
    KRIAllocate allocate;                 // takes a byte count, returns a block or null
    KRIRelease release;                   // takes a block obtained from allocate
};

// The module's one export. Never throws.
std::uint32_t KRI_ENTRY ProcessKRIRequest(KRIRequest* request);

typedef std::uint32_t(KRI_ENTRY* KRIEntryPoint)(KRIRequest* request);

}  // extern "C"

static_assert(sizeof(KRIWord) == sizeof(void*));
static_assert(offsetof(KRIRequest, context) == 2 * sizeof(KRIWord));
static_assert(offsetof(KRIRequest, selector) == 3 * sizeof(KRIWord));
static_assert(offsetof(KRIRequest, serverCallback) == 4 * sizeof(KRIWord));
static_assert(offsetof(KRIRequest, databaseCallback) == 5 * sizeof(KRIWord));
static_assert(offsetof(KRIRequest, allocate) == 6 * sizeof(KRIWord));
static_assert(offsetof(KRIRequest, release) == 7 * sizeof(KRIWord));
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(KRIRequest, context) == 8 && offsetof(KRIRequest, selector) == 12 &&
              offsetof(KRIRequest, serverCallback) == 16 &&
              offsetof(KRIRequest, databaseCallback) == 20 &&
              offsetof(KRIRequest, allocate) == 24 && offsetof(KRIRequest, release) == 28);
#else
static_assert(offsetof(KRIRequest, context) == 16 && offsetof(KRIRequest, selector) == 24 &&
              offsetof(KRIRequest, serverCallback) == 32 &&
              offsetof(KRIRequest, databaseCallback) == 40 &&
              offsetof(KRIRequest, allocate) == 48 && offsetof(KRIRequest, release) == 56);
#endif

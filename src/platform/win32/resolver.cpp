// The resolver on Windows: GetAddrInfoExW with an OVERLAPPED whose event the system sets
// when the lookup ends, waited for together with the cut's wake-up event. A lookup given
// up is cancelled with GetAddrInfoExCancel where the system has it; either way its block
// (the OVERLAPPED, the result pointer, the hints and the name, all of which the system
// uses until it signals the end) goes on a list, and a later lookup frees every block on
// it whose event is set. Blocks come from the C heap, never from the host's allocator.
//
// Windows 7 has neither asynchronous lookups nor their cancellation (both came with
// Windows 8; the calls are looked up at run time so the DLL still loads on 7): there a
// lookup is a plain getaddrinfo, bounded only by the system resolver's own time limits.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/deadline.h"
#include "platform/network_wake.h"
#include "platform/resolver.h"
#include "platform/win32/wide_text.h"

namespace kri::platform {
namespace {

using OverlappedResultCall = INT(WSAAPI*)(LPOVERLAPPED);
using CancelCall = INT(WSAAPI*)(LPHANDLE);

struct AsynchronousCalls {
    OverlappedResultCall result = nullptr;  // null: no asynchronous lookups here
    CancelCall cancel = nullptr;
};

const AsynchronousCalls& Asynchronous() {
    static const AsynchronousCalls calls = [] {
        AsynchronousCalls found;
        const HMODULE sockets = GetModuleHandleW(L"ws2_32.dll");
        if (sockets == nullptr) return found;
        found.result = reinterpret_cast<OverlappedResultCall>(
            reinterpret_cast<void*>(GetProcAddress(sockets, "GetAddrInfoExOverlappedResult")));
        found.cancel = reinterpret_cast<CancelCall>(
            reinterpret_cast<void*>(GetProcAddress(sockets, "GetAddrInfoExCancel")));
        return found;
    }();
    return calls;
}

struct Lookup {
    OVERLAPPED overlapped;
    ADDRINFOEXW* result;
    HANDLE cancel;
    ADDRINFOEXW hints;
    Lookup* nextAbandoned;
    wchar_t name[1];  // the name's UTF-16 and NUL go on past the struct
};

std::mutex abandonedLock;
Lookup* abandoned = nullptr;  // guarded by abandonedLock

Lookup* NewLookup(const char* name, bool wantCanonical) {
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (units <= 0) return nullptr;
    const std::size_t nameBytes = sizeof(wchar_t) * std::size_t(units);
    auto* lookup = static_cast<Lookup*>(std::calloc(1, sizeof(Lookup) + nameBytes));
    if (lookup == nullptr) return nullptr;
    lookup->overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (lookup->overlapped.hEvent == nullptr ||
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, lookup->name, units) !=
            units) {
        if (lookup->overlapped.hEvent != nullptr) CloseHandle(lookup->overlapped.hEvent);
        std::free(lookup);
        return nullptr;
    }
    lookup->hints.ai_family = AF_INET;
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->hints.ai_flags = wantCanonical ? AI_CANONNAME : 0;
    return lookup;
}

// REQUIRES: the system is done with lookup (its event is set, or it never started).
void FreeLookup(Lookup* lookup) {
    if (lookup->result != nullptr) FreeAddrInfoExW(lookup->result);
    CloseHandle(lookup->overlapped.hEvent);
    std::free(lookup);
}

void FreeEndedAbandoned() {
    std::lock_guard<std::mutex> hold(abandonedLock);
    for (Lookup** link = &abandoned; *link != nullptr;) {
        Lookup* lookup = *link;
        if (WaitForSingleObject(lookup->overlapped.hEvent, 0) != WAIT_OBJECT_0) {
            link = &lookup->nextAbandoned;
            continue;
        }
        *link = lookup->nextAbandoned;
        FreeLookup(lookup);
    }
}

void Abandon(Lookup* lookup) {
    if (Asynchronous().cancel != nullptr) Asynchronous().cancel(&lookup->cancel);
    std::lock_guard<std::mutex> hold(abandonedLock);
    lookup->nextAbandoned = abandoned;
    abandoned = lookup;
}

NetResult Collect(const ADDRINFOEXW* first, ResolvedName& out) {
    if (first == nullptr || first->ai_addr == nullptr || first->ai_family != AF_INET)
        return NetResult::kFailed;
    out.address = ntohl(reinterpret_cast<const sockaddr_in*>(first->ai_addr)->sin_addr.s_addr);
    if (first->ai_canonname == nullptr ||
        !ToUtf8(first->ai_canonname, out.canonical, sizeof out.canonical))
        out.canonical[0] = '\0';
    return NetResult::kDone;
}

// Windows 7: the blocking lookup.
NetResult ResolveWaiting(const char* name, bool wantCanonical, ResolvedName& out) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = wantCanonical ? AI_CANONNAME : 0;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0) return NetResult::kFailed;
    NetResult result = NetResult::kFailed;
    if (found->ai_addr != nullptr && found->ai_family == AF_INET) {
        out.address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
        const char* canonical = found->ai_canonname;
        if (canonical != nullptr && std::strlen(canonical) < sizeof out.canonical)
            std::strcpy(out.canonical, canonical);
        result = NetResult::kDone;
    }
    freeaddrinfo(found);
    return result;
}

}  // namespace

NetResult ResolveName(const char* name, bool wantCanonical, int timeoutMs, ResolvedName& out) {
    FreeEndedAbandoned();
    if (NetworkWaitsCancelled()) return NetResult::kCancelled;
    if (Asynchronous().result == nullptr) return ResolveWaiting(name, wantCanonical, out);
    const std::int64_t deadline = DeadlineAfter(timeoutMs);
    Lookup* lookup = NewLookup(name, wantCanonical);
    if (lookup == nullptr) return NetResult::kFailed;
    const INT started = GetAddrInfoExW(lookup->name, nullptr, NS_ALL, nullptr, &lookup->hints,
                                       &lookup->result, nullptr, &lookup->overlapped, nullptr,
                                       &lookup->cancel);
    if (started != WSA_IO_PENDING) {
        const NetResult result = started == 0 ? Collect(lookup->result, out) : NetResult::kFailed;
        FreeLookup(lookup);
        return result;
    }
    const HANDLE handles[2] = {lookup->overlapped.hEvent, reinterpret_cast<HANDLE>(WakeHandle())};
    const DWORD ended =
        WaitForMultipleObjects(2, handles, FALSE, DWORD(MillisecondsLeft(deadline)));
    if (ended == WAIT_OBJECT_0) {
        const bool found = Asynchronous().result(&lookup->overlapped) == 0;
        const NetResult result = found ? Collect(lookup->result, out) : NetResult::kFailed;
        FreeLookup(lookup);
        return result;
    }
    Abandon(lookup);
    if (ended == WAIT_OBJECT_0 + 1) return NetResult::kCancelled;
    return ended == WAIT_TIMEOUT ? NetResult::kTimedOut : NetResult::kFailed;
}

bool ReadMachineName(char* out, std::size_t size) {
    if (size == 0 || size > INT_MAX || gethostname(out, int(size)) != 0) return false;
    return std::memchr(out, '\0', size) != nullptr;
}

}  // namespace kri::platform

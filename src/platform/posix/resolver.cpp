// The resolver on POSIX: glibc's getaddrinfo_a, which runs each lookup on a thread of
// its own while the caller looks at the lookup's state, sleeping on the cut's wake-up
// handle between looks (1 ms at first, doubling to kLookSliceMs), so a cut ends the
// wait at once. gai_suspend is not used: when its wait times out just as the lookup
// ends, glibc leaves the wait's record, which lives on the waiting thread's stack, in
// the lookup's list, and the resolver's thread later writes through it (seen as crashes
// with 200 lookups at once). A lookup given up that the resolver is already working on
// cannot be cancelled: its block (the request, the hints and the name, which the
// resolver reads and writes until it finishes) goes on a list, and the next lookup frees
// every block on it whose lookup has ended. The blocks come from the C heap, never from
// the host's allocator, so a module unloaded with some still on the list leaves nothing
// of the host's behind.
//
// The thread sanitizer cannot follow threads that the C library starts for itself (its
// allocator fails on them), so a build with it looks names up with a plain getaddrinfo,
// bounded only by the resolver's own time limits.
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/deadline.h"
#include "platform/network_wake.h"
#include "platform/resolver.h"

namespace kri::platform {
namespace {

constexpr int kLookSliceMs = 20;

#if defined(__SANITIZE_THREAD__)
constexpr bool kInBackground = false;
#elif defined(__has_feature)
constexpr bool kInBackground = !__has_feature(thread_sanitizer);
#else
constexpr bool kInBackground = true;
#endif

struct Lookup {
    gaicb request;
    addrinfo hints;
    Lookup* nextAbandoned;
    char name[1];  // the name's bytes and NUL go on past the struct
};

std::mutex abandonedLock;
Lookup* abandoned = nullptr;  // guarded by abandonedLock; the list's blocks stay reachable

Lookup* NewLookup(const char* name, bool wantCanonical) {
    const std::size_t length = std::strlen(name);
    auto* lookup = static_cast<Lookup*>(std::calloc(1, sizeof(Lookup) + length));
    if (lookup == nullptr) return nullptr;
    std::memcpy(lookup->name, name, length + 1);
    lookup->hints.ai_family = AF_INET;
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->hints.ai_flags = wantCanonical ? AI_CANONNAME : 0;
    lookup->request.ar_name = lookup->name;
    lookup->request.ar_request = &lookup->hints;
    return lookup;
}

// REQUIRES: the resolver is done with lookup (gai_error no longer EAI_INPROGRESS).
void FreeLookup(Lookup* lookup) {
    if (lookup->request.ar_result != nullptr) freeaddrinfo(lookup->request.ar_result);
    std::free(lookup);
}

void FreeEndedAbandoned() {
    std::lock_guard<std::mutex> hold(abandonedLock);
    for (Lookup** link = &abandoned; *link != nullptr;) {
        Lookup* lookup = *link;
        if (gai_error(&lookup->request) == EAI_INPROGRESS) {
            link = &lookup->nextAbandoned;
            continue;
        }
        *link = lookup->nextAbandoned;
        FreeLookup(lookup);
    }
}

void Abandon(Lookup* lookup) {
    if (gai_cancel(&lookup->request) != EAI_NOTCANCELED) {
        FreeLookup(lookup);
        return;
    }
    std::lock_guard<std::mutex> hold(abandonedLock);
    lookup->nextAbandoned = abandoned;
    abandoned = lookup;
}

NetResult Collect(const Lookup& lookup, ResolvedName& out) {
    const addrinfo* first = lookup.request.ar_result;
    if (first == nullptr || first->ai_addr == nullptr || first->ai_family != AF_INET)
        return NetResult::kFailed;
    out.address = ntohl(reinterpret_cast<const sockaddr_in*>(first->ai_addr)->sin_addr.s_addr);
    const char* canonical = first->ai_canonname;
    if (canonical != nullptr && std::strlen(canonical) < sizeof out.canonical)
        std::strcpy(out.canonical, canonical);
    return NetResult::kDone;
}

}  // namespace

NetResult ResolveName(const char* name, bool wantCanonical, int timeoutMs, ResolvedName& out) {
    FreeEndedAbandoned();
    if (NetworkWaitsCancelled()) return NetResult::kCancelled;
    Lookup* lookup = NewLookup(name, wantCanonical);
    if (lookup == nullptr) return NetResult::kFailed;
    if (!kInBackground) {
        const int state =
            getaddrinfo(lookup->name, nullptr, &lookup->hints, &lookup->request.ar_result);
        const NetResult result = state == 0 ? Collect(*lookup, out) : NetResult::kFailed;
        FreeLookup(lookup);
        return result;
    }
    gaicb* list[1] = {&lookup->request};
    if (getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) {
        std::free(lookup);
        return NetResult::kFailed;
    }
    const std::int64_t deadline = DeadlineAfter(timeoutMs);
    for (int slice = 1;; slice = std::min(2 * slice, kLookSliceMs)) {
        const int state = gai_error(&lookup->request);
        if (state != EAI_INPROGRESS) {
            const NetResult result = state == 0 ? Collect(*lookup, out) : NetResult::kFailed;
            FreeLookup(lookup);
            return result;
        }
        const int left = MillisecondsLeft(deadline);
        if (NetworkWaitsCancelled() || left == 0) {
            Abandon(lookup);
            return NetworkWaitsCancelled() ? NetResult::kCancelled : NetResult::kTimedOut;
        }
        pollfd wake{int(WakeHandle()), POLLIN, 0};  // a closed handle (-1) is skipped
        poll(&wake, 1, std::min(left, slice));
    }
}

bool ReadMachineName(char* out, std::size_t size) {
    if (size == 0 || gethostname(out, size) != 0) return false;
    return std::memchr(out, '\0', size) != nullptr;
}

}  // namespace kri::platform

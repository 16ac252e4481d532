// The shared contexts: a few entries under a lock, each its settings, its context and
// when it was made.
#include "platform/posix/tls_contexts.h"

#include <cstring>
#include <mutex>

#include "platform/clock.h"

namespace kri::platform {
namespace {

namespace oc = openssl_constants;

// Sessions of more settings than this at once make a context each time for the rest.
constexpr int kEntries = 4;
// A CA file path longer than this is not kept; its sessions make their own contexts.
constexpr std::size_t kLongestPath = 512;

struct Entry {
    SSL_CTX* context = nullptr;  // one reference of the cache's own
    std::int64_t madeMs = 0;
    bool verify = false;
    char caFile[kLongestPath] = {};
};

std::mutex entriesLock;
Entry entries[kEntries];  // guarded by entriesLock

const char* CaFileOf(const TlsOptions& options) {
    return options.verifyCertificate && options.caFile != nullptr ? options.caFile : "";
}

bool Matches(const Entry& entry, const TlsOptions& options) {
    return entry.context != nullptr && entry.verify == options.verifyCertificate &&
           std::strcmp(entry.caFile, CaFileOf(options)) == 0;
}

// TLS 1.2 or later, and the trust store unless the checks are off.
const char* SetUp(const OpenSslCalls& ssl, SSL_CTX* context, const TlsOptions& options) {
    if (ssl.SSL_CTX_ctrl(context, oc::kControlSetMinProtocol, oc::kTls12, nullptr) != 1) {
        return tls_failure::kUnavailable;
    }
    if (!options.verifyCertificate) {
        ssl.SSL_CTX_set_verify(context, oc::kVerifyNone, nullptr);
        return nullptr;
    }
    // A machine without a system store still trusts the extra CA file, so a failure
    // here is not the session's.
    ssl.SSL_CTX_set_default_verify_paths(context);
    const char* caFile = CaFileOf(options);
    if (caFile[0] != '\0' && ssl.SSL_CTX_load_verify_locations(context, caFile, nullptr) != 1) {
        return tls_failure::kCAFileUnreadable;
    }
    ssl.SSL_CTX_set_verify(context, oc::kVerifyPeer, nullptr);
    return nullptr;
}

SSL_CTX* Make(const OpenSslCalls& ssl, const TlsOptions& options, const char*& failure) {
    SSL_CTX* context = ssl.SSL_CTX_new(ssl.TLS_client_method());
    failure = context == nullptr ? tls_failure::kUnavailable : SetUp(ssl, context, options);
    if (failure != nullptr && context != nullptr) {
        ssl.SSL_CTX_free(context);
        context = nullptr;
    }
    return context;
}

// Keeps context (one more reference) for options in the matching or the oldest entry.
void Keep(const OpenSslCalls& ssl, const TlsOptions& options, SSL_CTX* context,
          std::int64_t nowMs) {
    const char* caFile = CaFileOf(options);
    if (std::strlen(caFile) >= kLongestPath) {
        return;
    }
    Entry* slot = &entries[0];
    for (Entry& entry : entries) {
        if (Matches(entry, options)) {
            slot = &entry;
            break;
        }
        if (entry.madeMs < slot->madeMs || entry.context == nullptr) {
            slot = &entry;
        }
    }
    if (slot->context != nullptr) {
        ssl.SSL_CTX_free(slot->context);  // its sessions keep their own references
    }
    ssl.SSL_CTX_up_ref(context);
    slot->context = context;
    slot->madeMs = nowMs;
    slot->verify = options.verifyCertificate;
    std::strcpy(slot->caFile, caFile);
}

}  // namespace

SSL_CTX* AcquireTlsContextAt(const OpenSslCalls& ssl, const TlsOptions& options, std::int64_t nowMs,
                             const char*& failure) {
    failure = nullptr;
    {
        std::lock_guard<std::mutex> hold(entriesLock);
        for (Entry& entry : entries) {
            if (Matches(entry, options) && nowMs - entry.madeMs < kTlsContextLifetimeMs) {
                ssl.SSL_CTX_up_ref(entry.context);
                return entry.context;
            }
        }
    }
    // Made outside the lock: loading a store takes long, and sessions of other settings
    // need not wait for it.
    SSL_CTX* context = Make(ssl, options, failure);
    if (context != nullptr) {
        std::lock_guard<std::mutex> hold(entriesLock);
        Keep(ssl, options, context, nowMs);
    }
    return context;
}

SSL_CTX* AcquireTlsContext(const OpenSslCalls& ssl, const TlsOptions& options,
                           const char*& failure) {
    return AcquireTlsContextAt(ssl, options, MonotonicMilliseconds(), failure);
}

}  // namespace kri::platform

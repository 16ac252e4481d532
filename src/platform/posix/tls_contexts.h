// The SSL_CTX that TLS sessions with the same settings share: TLS 1.2 or later, and,
// with the certificate check on, the system's trust store plus the extra CA file.
// Loading the system's store is most of a session's start (bench/tls_bench.cpp: a
// checked handshake took 28.5 ms with a context of its own, 4.4 ms with a shared one),
// so a context is made once and shared by the sessions of the next ten minutes; after that the next
// session makes a new one, so a changed store or CA file is seen within that time. Contexts are
// OpenSSL's own, counted by reference: a session keeps its context however long it lives. The cache
// holds a few contexts in fixed storage and takes nothing from the module's allocator.
//
// Thread rules: both functions may be called from any thread.
#pragma once

#include <cstdint>

#include "platform/posix/openssl_calls.h"
#include "platform/tls_client.h"

namespace kri::platform {

// How long a context serves new sessions.
inline constexpr std::int64_t kTlsContextLifetimeMs = 10 * 60 * 1000;

// A context for options, with one reference that the caller releases (SSL_CTX_free).
// Returns null, with failure set to a tls_failure text, when none can be made (the CA
// file cannot be read); a failure is never kept, so the next call tries again.
SSL_CTX* AcquireTlsContext(const OpenSslCalls& ssl, const TlsOptions& options,
                           const char*& failure);

// AcquireTlsContext at the monotonic time nowMs (platform/clock.h), for tests.
SSL_CTX* AcquireTlsContextAt(const OpenSslCalls& ssl, const TlsOptions& options, std::int64_t nowMs,
                             const char*& failure);

}  // namespace kri::platform

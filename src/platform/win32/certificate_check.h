// The server-certificate check of the TLS sessions on Windows, made by the session
// itself (Schannel's own check is turned off) so that the certificates of an extra CA
// file can be trusted beside the system's roots: the chain is built with the crypto
// API's default engine and checked with its SSL policy for the server's name.
//
// Thread rules: pure functions over the stores they are given; a store is used by one
// session, on one thread at a time.
#pragma once

#include "platform/win32/tls_library.h"

namespace kri::platform {

// Opens a memory store with every certificate of the PEM file at path (UTF-8). Returns
// null when the file cannot be read or holds no certificate. Close it with CertCloseStore.
HCERTSTORE LoadPemCertificates(const WindowsTlsCalls& calls, const char* path);

// Checks that server, with the certificates the server sent beside it, chains to a
// root that the system trusts or that is one of extraRoots (null for none), is valid
// now, and is for serverName (UTF-8: a host name, or a dotted IPv4 address, which must
// be among the certificate's IP addresses). Returns null when
// it passes, otherwise the tls_failure text that says why.
const char* CheckServerCertificate(const WindowsTlsCalls& calls, PCCERT_CONTEXT server,
                                   const char* serverName, HCERTSTORE extraRoots);

}  // namespace kri::platform

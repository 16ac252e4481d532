// OpenSslCalls: the few OpenSSL 3 functions the TLS sessions use, found in the system's
// libssl.so.3 (and the libcrypto.so.3 it brings) when the first session starts. The
// module is not linked with OpenSSL, so it loads and sends plain mail on a machine
// without it; each function is asked for by its OPENSSL_3.0.0 symbol version, the ABI
// the declarations below are written for. The library stays loaded for the rest of the
// process, so no session ever outlives the code it calls.
//
// The declarations follow the OpenSSL 3.0 manual pages; the types are opaque here.
// Calls that OpenSSL offers as macros over a control call (SSL_set_tlsext_host_name,
// SSL_CTX_set_min_proto_version, BIO_set_mem_eof_return) go through that control call
// with the numbers in openssl_constants below.
//
// Thread rules: LoadOpenSsl may be called from any thread; the first call loads, the
// others wait for it and share its outcome. OpenSSL 3's calls are safe to make from
// many threads on different objects.
#pragma once

#include <cstddef>

namespace kri::platform {

struct SSL;
struct SSL_CTX;
struct SSL_METHOD;
struct BIO;
struct BIO_METHOD;
struct X509_VERIFY_PARAM;
using SslVerifyCallback = int (*)(int preverified, void* storeContext);

struct OpenSslCalls {
    // libssl
    const SSL_METHOD* (*TLS_client_method)();
    SSL_CTX* (*SSL_CTX_new)(const SSL_METHOD* method);
    void (*SSL_CTX_free)(SSL_CTX* context);
    int (*SSL_CTX_up_ref)(SSL_CTX* context);
    long (*SSL_CTX_ctrl)(SSL_CTX* context, int command, long number, void* argument);
    int (*SSL_CTX_set_default_verify_paths)(SSL_CTX* context);
    int (*SSL_CTX_load_verify_locations)(SSL_CTX* context, const char* file, const char* folder);
    void (*SSL_CTX_set_verify)(SSL_CTX* context, int mode, SslVerifyCallback callback);
    SSL* (*SSL_new)(SSL_CTX* context);
    void (*SSL_free)(SSL* session);
    long (*SSL_ctrl)(SSL* session, int command, long number, void* argument);
    void (*SSL_set_bio)(SSL* session, BIO* incoming, BIO* outgoing);
    void (*SSL_set_connect_state)(SSL* session);
    int (*SSL_set1_host)(SSL* session, const char* name);
    void (*SSL_set_hostflags)(SSL* session, unsigned int flags);
    X509_VERIFY_PARAM* (*SSL_get0_param)(SSL* session);
    int (*SSL_do_handshake)(SSL* session);
    int (*SSL_read)(SSL* session, void* buffer, int size);
    int (*SSL_write)(SSL* session, const void* data, int size);
    int (*SSL_shutdown)(SSL* session);
    int (*SSL_get_error)(const SSL* session, int result);
    long (*SSL_get_verify_result)(const SSL* session);
    // libcrypto
    BIO* (*BIO_new)(const BIO_METHOD* method);
    const BIO_METHOD* (*BIO_s_mem)();
    int (*BIO_free)(BIO* bio);
    int (*BIO_read)(BIO* bio, void* buffer, int size);
    int (*BIO_write)(BIO* bio, const void* data, int size);
    long (*BIO_ctrl)(BIO* bio, int command, long number, void* argument);
    std::size_t (*BIO_ctrl_pending)(BIO* bio);
    int (*X509_VERIFY_PARAM_set1_ip_asc)(X509_VERIFY_PARAM* parameters, const char* address);
    void (*ERR_clear_error)();
    unsigned long (*ERR_peek_last_error)();
};

// The numbers behind OpenSSL's macros and result codes, from its manual and headers.
namespace openssl_constants {
inline constexpr int kErrorWantRead = 2;       // SSL_ERROR_WANT_READ
inline constexpr int kErrorZeroReturn = 6;     // SSL_ERROR_ZERO_RETURN: close_notify
inline constexpr int kVerifyNone = 0;          // SSL_VERIFY_NONE
inline constexpr int kVerifyPeer = 1;          // SSL_VERIFY_PEER
inline constexpr int kControlSetMinProtocol = 123;  // SSL_CTRL_SET_MIN_PROTO_VERSION
inline constexpr int kControlSetHostName = 55;      // SSL_CTRL_SET_TLSEXT_HOSTNAME
inline constexpr long kHostNameType = 0;            // TLSEXT_NAMETYPE_host_name
inline constexpr long kTls12 = 0x0303;              // TLS1_2_VERSION
inline constexpr int kControlSetMemEofReturn = 130;  // BIO_C_SET_BUF_MEM_EOF_RETURN
inline constexpr unsigned kNoPartialWildcards = 0x4;  // X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS

// An error queue entry: library in bits 23..30, reason in bits 0..22; bit 31 marks a
// system error (errno), which carries neither.
inline constexpr unsigned long kSystemErrorFlag = 0x80000000UL;
inline constexpr int kLibraryShift = 23;
inline constexpr unsigned long kLibraryMask = 0xFF;
inline constexpr unsigned long kReasonMask = 0x7FFFFF;
inline constexpr unsigned long kLibrarySsl = 20;  // ERR_LIB_SSL

// Reasons of the SSL library (SSL_R_...).
inline constexpr unsigned long kReasonWrongVersionNumber = 267;
inline constexpr unsigned long kReasonPacketLengthTooLong = 198;
inline constexpr unsigned long kReasonUnsupportedProtocol = 258;
inline constexpr unsigned long kReasonNoProtocolsAvailable = 191;
inline constexpr unsigned long kReasonAlertProtocolVersion = 1070;
inline constexpr unsigned long kReasonUnexpectedEof = 294;

// Results of the certificate check (X509_V_...).
inline constexpr long kVerifyOk = 0;
inline constexpr long kVerifyUnableToGetIssuer = 2;
inline constexpr long kVerifyNotYetValid = 9;
inline constexpr long kVerifyExpired = 10;
inline constexpr long kVerifyDepthZeroSelfSigned = 18;
inline constexpr long kVerifySelfSignedInChain = 19;
inline constexpr long kVerifyUnableToGetIssuerLocally = 20;
inline constexpr long kVerifyUnableToVerifyLeaf = 21;
inline constexpr long kVerifyUntrusted = 27;
inline constexpr long kVerifyHostNameMismatch = 62;
inline constexpr long kVerifyAddressMismatch = 64;
}  // namespace openssl_constants

// The calls from libssl.so.3, loaded by the first caller; null when the library or
// one of the calls is missing (then every later call answers null too).
const OpenSslCalls* LoadOpenSsl();

// Fills calls from the library file named libraryFile; false when it cannot be opened
// or lacks one of the calls. A library that is opened stays loaded. For LoadOpenSsl,
// and for tests that load what is not OpenSSL.
bool LoadOpenSslFrom(const char* libraryFile, OpenSslCalls& calls);

}  // namespace kri::platform

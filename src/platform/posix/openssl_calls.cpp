// Loading libssl.so.3 at first use, each call by name and symbol version.
#include "platform/posix/openssl_calls.h"

#include <dlfcn.h>

#include <mutex>

namespace kri::platform {
namespace {

constexpr char kLibrary[] = "libssl.so.3";
// Goes to dlvsym with every name, so a function the library exports only under another version
// counts as missing.
constexpr char kVersion[] = "OPENSSL_3.0.0";

// Sets slot to the library's function called name; false when it has none.
template <typename Function>
bool Find(void* library, const char* name, Function*& slot) {
    // dlvsym gives an untyped address and the cast takes its type from slot, so nothing checks the
    // signature: the declaration in OpenSslCalls has to match the library's ABI.
    slot = reinterpret_cast<Function*>(dlvsym(library, name, kVersion));
    return slot != nullptr;
}

}  // namespace

bool LoadOpenSslFrom(const char* libraryFile, OpenSslCalls& calls) {
    // Local, so its names never stand in for the host's own; never closed, so a session
    // on another thread never loses the code it runs.
    void* library = dlopen(libraryFile, RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW binds every symbol during dlopen, so a library with unresolved functions fails here
    // and not in the middle of a session.
    if (library == nullptr) {
        return false;
    }
    OpenSslCalls& c = calls;
    // The chain stops at the first name not found: that slot is null, earlier ones are set, later
    // ones keep what the caller had, so calls is usable only after true. The BIO, X509 and ERR
    // names live in libcrypto but are found through this handle, because a lookup on it also
    // searches the library's dependencies. A member added to OpenSslCalls needs its own Find here,
    // or it stays null while the load reports success.
    return Find(library, "TLS_client_method", c.TLS_client_method) &&
           Find(library, "SSL_CTX_new", c.SSL_CTX_new) &&
           Find(library, "SSL_CTX_free", c.SSL_CTX_free) &&
           Find(library, "SSL_CTX_up_ref", c.SSL_CTX_up_ref) &&
           Find(library, "SSL_CTX_ctrl", c.SSL_CTX_ctrl) &&
           Find(library, "SSL_CTX_set_default_verify_paths", c.SSL_CTX_set_default_verify_paths) &&
           Find(library, "SSL_CTX_load_verify_locations", c.SSL_CTX_load_verify_locations) &&
           Find(library, "SSL_CTX_set_verify", c.SSL_CTX_set_verify) &&
           Find(library, "SSL_new", c.SSL_new) && Find(library, "SSL_free", c.SSL_free) &&
           Find(library, "SSL_ctrl", c.SSL_ctrl) && Find(library, "SSL_set_bio", c.SSL_set_bio) &&
           Find(library, "SSL_set_connect_state", c.SSL_set_connect_state) &&
           Find(library, "SSL_set1_host", c.SSL_set1_host) &&
           Find(library, "SSL_set_hostflags", c.SSL_set_hostflags) &&
           Find(library, "SSL_get0_param", c.SSL_get0_param) &&
           Find(library, "SSL_do_handshake", c.SSL_do_handshake) &&
           Find(library, "SSL_read", c.SSL_read) && Find(library, "SSL_write", c.SSL_write) &&
           Find(library, "SSL_shutdown", c.SSL_shutdown) &&
           Find(library, "SSL_get_error", c.SSL_get_error) &&
           Find(library, "SSL_get_verify_result", c.SSL_get_verify_result) &&
           Find(library, "BIO_new", c.BIO_new) && Find(library, "BIO_s_mem", c.BIO_s_mem) &&
           Find(library, "BIO_free", c.BIO_free) && Find(library, "BIO_read", c.BIO_read) &&
           Find(library, "BIO_write", c.BIO_write) && Find(library, "BIO_ctrl", c.BIO_ctrl) &&
           Find(library, "BIO_ctrl_pending", c.BIO_ctrl_pending) &&
           Find(library, "X509_VERIFY_PARAM_set1_ip_asc", c.X509_VERIFY_PARAM_set1_ip_asc) &&
           Find(library, "ERR_clear_error", c.ERR_clear_error) &&
           Find(library, "ERR_peek_last_error", c.ERR_peek_last_error);
}

const OpenSslCalls* LoadOpenSsl() {
    static std::once_flag once;
    static OpenSslCalls calls{};
    static bool loaded = false;
    // A failed load also returns normally and so uses up the flag, which is why it isn't tried
    // again. call_once also orders the write to loaded before the read below, so that read needs
    // no lock.
    std::call_once(once, [] { loaded = LoadOpenSslFrom(kLibrary, calls); });
    return loaded ? &calls : nullptr;
}

}  // namespace kri::platform

// What every platform's TLS session shares: the options that are refused before any
// TLS is set up, and the recording of a session's failure.
#include "platform/tls_client.h"

namespace kri::platform {
namespace {

constexpr std::uint32_t kLoopbackNet = 0x7F000000;
constexpr std::uint32_t kLoopbackMask = 0xFF000000;

}  // namespace

bool IsDottedIPv4(const char* text) {
    if (text == nullptr) {
        return false;
    }
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && *text++ != '.') {
            return false;
        }
        int value = 0;
        int digits = 0;
        for (; *text >= '0' && *text <= '9'; ++text) {
            // Capping each part at three digits keeps value at 999 or less, so it cannot overflow;
            // it also refuses "0001".
            if (++digits > 3) {
                return false;
            }
            value = value * 10 + (*text - '0');
        }
        if (digits == 0 || value > 255) {
            return false;
        }
    }
    return *text == '\0';
}

const char* RefuseTlsOptions(const TlsOptions& options) {
    if (!options.verifyCertificate) {
        return (options.serverAddress & kLoopbackMask) == kLoopbackNet
                   ? nullptr
                   : tls_failure::kUncheckedRemote;
    }
    if (options.serverName == nullptr || options.serverName[0] == '\0') {
        return tls_failure::kNoServerName;
    }
    return nullptr;
}

bool TlsClient::Start(const TlsOptions& options) {
    // A refused start may leave engine_ null, so the recorded failure also blocks a retry.
    // Returning without Fail leaves a running first session usable.
    if (engine_ != nullptr || failure_[0] != '\0') {
        return false;  // started once already
    }
    const char* refusal = RefuseTlsOptions(options);
    if (refusal == nullptr) {
        refusal = StartEngine(options);
    }
    if (refusal != nullptr) {
        Fail(refusal);
        return false;
    }
    return true;
}

TlsStatus TlsClient::Decrypt(void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    // Every read drives the handshake first, so a caller may begin with Decrypt. A size of 0 stops
    // here, because DecryptRecords requires room for at least one byte.
    const TlsStatus handshake = Handshake();
    if (handshake != TlsStatus::kDone || size == 0) {
        return handshake;
    }
    return DecryptRecords(buffer, size, got);
}

TlsStatus TlsClient::Fail(const char* reason) {
    // The first reason stays; later failures are mostly its consequences.
    if (failure_[0] == '\0') {
        failure_ = reason;
    }
    return TlsStatus::kFailed;
}

}  // namespace kri::platform

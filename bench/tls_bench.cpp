// The TLS client engine against an OpenSSL server in the same process, the two joined by
// memory buffers instead of a socket, so the figures are the TLS work alone: a whole
// handshake with the certificate check off and on (the check loads the system's trust
// store for each session), and bulk plaintext through an established session in each
// direction. The server's certificate (P-256, for localhost) is made at start.
#include <benchmark/benchmark.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/tls_client.h"

namespace {

using kri::platform::TlsClient;
using kri::platform::TlsOptions;
using kri::platform::TlsStatus;

// Each bulk iteration carries 1 MiB of plaintext in pieces of 16384 bytes, so 64 pieces.
constexpr std::size_t kBulkBytes = 1 << 20;
constexpr std::size_t kPiece = 16384;

// The server's key and self-signed certificate, and that certificate as a CA file.
struct ServerIdentity {
    ServerIdentity() {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        // X.509 versions are numbered from zero: 2 means version 3, the one that allows the
        // extension added below.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        // The name belongs to the certificate and was edited in place, so it is not freed here.
        // Naming it as issuer too makes the certificate self-signed, which lets the same
        // certificate serve as the CA file.
        X509_set_issuer_name(certificate, name);
        X509_EXTENSION* names =
            X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "DNS:localhost");
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_add_ext(certificate, names, -1);
        X509_EXTENSION_free(names);
        // The signature covers the fields set above, so signing must follow the last change to
        // them.
        X509_sign(certificate, key, EVP_sha256());
        caFile = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                 "/quillet_tls_bench_ca.pem";
        if (std::FILE* out = std::fopen(caFile.c_str(), "w")) {
            PEM_write_X509(out, certificate);
            std::fclose(out);
        }
        context = SSL_CTX_new(TLS_server_method());
        // The context takes its own references to the certificate and the key, so the destructor
        // still frees all three.
        SSL_CTX_use_certificate(context, certificate);
        SSL_CTX_use_PrivateKey(context, key);
    }
    ~ServerIdentity() {
        std::remove(caFile.c_str());
        SSL_CTX_free(context);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }

    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    SSL_CTX* context = nullptr;
    std::string caFile;
};

const ServerIdentity& Identity() {
    // Built on the first call and shared by later sessions; its destructor removes the CA file at
    // exit.
    static const ServerIdentity identity;
    return identity;
}

// One client session and one server session joined by memory.
class Pair {
 public:
    explicit Pair(bool checked) : server_(SSL_new(Identity().context)) {
        incoming_ = BIO_new(BIO_s_mem());
        outgoing_ = BIO_new(BIO_s_mem());
        // SSL_set_bio hands both buffers to the session, so SSL_free in the destructor releases
        // them too.
        SSL_set_bio(server_, incoming_, outgoing_);
        SSL_set_accept_state(server_);
        TlsOptions options;
        options.serverName = "localhost";
        options.serverAddress = 0x7F000001;
        options.caFile = checked ? Identity().caFile.c_str() : nullptr;
        options.verifyCertificate = checked;
        // A constructor cannot return the result, so it is kept for Handshake to test before its
        // first round.
        started_ = client_.Start(options);
    }
    ~Pair() { SSL_free(server_); }

    // Runs both sides in turn on one thread: the client steps, its bytes go over, the server
    // steps, its bytes come back. Success needs both sides done in the same round, and the limit
    // of ten rounds keeps a stalled handshake from looping forever.
    bool Handshake() {
        if (!started_) return false;
        for (int round = 0; round < 10; ++round) {
            const TlsStatus status = client_.Handshake();
            ToServer();
            const int rc = SSL_do_handshake(server_);
            ToClient();
            // A server that wants to read has only run out of client bytes, which the next round
            // may bring; other errors end the handshake.
            if (status == TlsStatus::kFailed ||
                (rc <= 0 && SSL_get_error(server_, rc) != SSL_ERROR_WANT_READ)) {
                return false;
            }
            if (status == TlsStatus::kDone && rc == 1) return true;
        }
        return false;
    }

    // Client to server: encrypt by the engine, decrypt by OpenSSL.
    bool Upload(const std::string& data) {
        char sink[kPiece];
        // The last piece may be short: 20000 bytes go as 16384 and then 3616.
        for (std::size_t done = 0; done < data.size(); done += kPiece) {
            if (!client_.Encrypt(data.data() + done, std::min(kPiece, data.size() - done)))
                return false;
            ToServer();
            // Reads until OpenSSL has no more plaintext to give, so records do not pile up in the
            // memory buffer between pieces.
            while (SSL_read(server_, sink, sizeof sink) > 0) {
            }
        }
        return true;
    }

    // Server to client: encrypt by OpenSSL, decrypt by the engine.
    bool Download(const std::string& data) {
        char sink[kPiece];
        std::size_t got = 0;
        for (std::size_t done = 0; done < data.size(); done += kPiece) {
            SSL_write(server_, data.data() + done,
                      static_cast<int>(std::min(kPiece, data.size() - done)));
            ToClient();
            // One piece may come out in several reads, so the loop adds up each n until the engine
            // reports something other than kDone. The total is compared with the size sent at the
            // end.
            std::size_t n = 0;
            while (client_.Decrypt(sink, sizeof sink, n) == TlsStatus::kDone) got += n;
        }
        return got == data.size();
    }

 private:
    void ToServer() {
        // The block is larger than a piece to leave room for record overhead. Output that is
        // larger still takes further turns of the loop, which ends when nothing is left to take.
        char block[kPiece + 1024];
        while (std::size_t n = client_.TakeOutgoing(block, sizeof block))
            BIO_write(incoming_, block, static_cast<int>(n));
    }
    void ToClient() {
        char block[kPiece + 1024];
        int n;
        while ((n = BIO_read(outgoing_, block, sizeof block)) > 0)
            client_.PutIncoming(block, static_cast<std::size_t>(n));
    }

    TlsClient client_;
    SSL* server_;
    BIO* incoming_ = nullptr;
    BIO* outgoing_ = nullptr;
    bool started_ = false;
};

void BM_TlsHandshake(benchmark::State& state) {
    const bool checked = state.range(0) != 0;
    // The pair is built and destroyed inside the timed loop, so session setup counts along with
    // the handshake.
    for (auto _ : state) {
        Pair pair(checked);
        if (!pair.Handshake()) {
            state.SkipWithError("handshake failed");
            return;
        }
    }
    state.SetLabel(checked ? "certificate checked" : "certificate unchecked");
}
BENCHMARK(BM_TlsHandshake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TlsBulk(benchmark::State& state) {
    const bool upload = state.range(0) != 0;
    const std::string data(kBulkBytes, 'q');
    // One session serves every iteration, and its handshake stays outside the timed loop.
    Pair pair(false);
    if (!pair.Handshake()) {
        state.SkipWithError("handshake failed");
        return;
    }
    for (auto _ : state) {
        if (!(upload ? pair.Upload(data) : pair.Download(data))) {
            state.SkipWithError("transfer failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBulkBytes));
    state.SetLabel(upload ? "engine encrypts" : "engine decrypts");
}
BENCHMARK(BM_TlsBulk)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

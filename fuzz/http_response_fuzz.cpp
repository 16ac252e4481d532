// libFuzzer target for the HTTP client's reading of a response: any bytes a server may
// send. Beyond crashes, it checks what the client relies on:
//   - the status is 0 or a code of 100..599 taken from an "HTTP/" status line;
//   - the header block is the start of the response and holds no empty line;
//   - a header value has no line end and no blank or tab at either end;
//   - a redirect is followed only to the request's own host and port, along a path
//     without blanks or control characters that could end or split the request line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/text_string.h"
#include "net/http_request.h"
#include "net/http_response.h"
#include "net/server_address.h"

namespace {

constexpr char kHost[] = "h.test:8080";

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool Holds(const KRIString& text, const char* needle) {
    std::uint32_t at = 0;
    return text.Find(needle, 0, UINT32_MAX, 0, at);
}

void CheckRedirect(const KRIString& location) {
    const KRIString target = kri::SameServerRedirect(location, kHost);
    if (target.IsEmpty()) return;
    KRIHttpRequest request;
    request.SetAddress(target);
    kri::ServerAddress server;
    Require(kri::ParseServerAddress(request.Host(), kri::kHttpPort, server));
    Require(server.port == 8080 && server.host.Compare("h.test", kri::kCaseless) == kri::kEqual);
    const KRIString& path = request.Path();
    Require(path.StartsWith("/"));
    for (std::uint32_t i = 0; i < path.Length(); ++i)
        Require(static_cast<unsigned char>(path.CharAt(i)) > ' ' && path.CharAt(i) != 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    const KRIString response(reinterpret_cast<const char*>(data), std::uint32_t(size));
    const std::int32_t status = kri::HttpStatusCode(response);
    Require(status == 0 || (status >= 100 && status <= 599 && response.StartsWith("HTTP/")));

    const KRIString headers = kri::HttpResponseHeaders(response);
    Require(response.Substring(0, headers.Length()) == headers && !Holds(headers, "\r\n\r\n"));

    const KRIString location = kri::HttpHeaderValue(headers, "Location");
    Require(!Holds(location, "\r\n"));
    if (!location.IsEmpty()) {
        const char first = location.CharAt(0);
        const char last = location.CharAt(location.Length() - 1);
        Require(first != ' ' && first != '\t' && last != ' ' && last != '\t');
    }
    CheckRedirect(location);
    // The fuzzer reaches redirects more easily through the whole input as a location.
    CheckRedirect(response);
    return 0;
}

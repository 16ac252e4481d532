/*
 * Builds an HTTP/1.0 request from the stored address, method and form data, sends it over a new
 * connection and keeps the status and headers of the response. Perform repeats PerformOnce for
 * each redirect it follows, and the target replaces host_ and path_ through SetAddress. Method and
 * form data stay as they are, so a redirected POST is sent again as a POST with the same body.
 */
#include "net/http_request.h"

#include <memory>

#include "foundation/text_utilities.h"
#include "net/connection.h"
#include "net/http_response.h"
#include "net/server_address.h"

namespace {

constexpr char kScheme[] = "http://";

bool IsRedirect(std::int32_t status) { return status == 301 || status == 302; }

bool HoldsLineEnd(const KRIString& text) {
    std::uint32_t at = 0;
    return text.Find('\r', 0, UINT32_MAX, 0, at) || text.Find('\n', 0, UINT32_MAX, 0, at) ||
           text.Find('\0', 0, UINT32_MAX, 0, at);
}

}  // namespace

void KRIHttpRequest::SetAddress(const KRIString& address) {
    KRIString rest = address;
    // sizeof counts the terminating NUL, so 7 characters are removed.
    if (rest.StartsWith(kScheme, kri::kCaseless)) rest.RemoveFirst(sizeof kScheme - 1);
    std::uint32_t slash = 0;
    if (rest.Find('/', 0, UINT32_MAX, 0, slash)) {
        host_ = rest.Substring(0, slash);
        path_ = rest.Substring(slash);
    } else {
        host_ = rest;
        path_ = "/";
    }
}

void KRIHttpRequest::AddFormField(const KRIString& name, const KRIString& value) {
    if (!formData_.IsEmpty()) formData_ += '&';
    formData_ += kri::UrlEncode(name, true) + "=" + kri::UrlEncode(value, true);
}

KRIString KRIHttpRequest::RequestText() const {
    KRIString text(method_ == kPost ? "POST " : method_ == kHead ? "HEAD " : "GET ");
    text += path_ + " HTTP/1.0\r\n";
    text += KRIString("Host: ") + host_ + "\r\n";
    if (method_ == kPost) {
        text += "Content-Type: application/x-www-form-urlencoded\r\n";
        text +=
            KRIString("Content-Length: ") + kri::RadixFormat(formData_.Length(), 10, 1) + "\r\n";
    }
    text += "\r\n";
    if (method_ == kPost) text += formData_;
    return text;
}

bool KRIHttpRequest::Perform(bool follow) {
    for (std::uint32_t redirects = 0;; ++redirects) {
        if (!PerformOnce()) return false;
        // The count is tested before following: with a limit of 5, at most six requests go out,
        // and a sixth redirect is returned with its own status.
        if (!follow || !IsRedirect(statusCode_) || redirects == kMaxRedirects) return true;
        const KRIString target =
            kri::SameServerRedirect(kri::HttpHeaderValue(responseHeaders_, "Location"), host_);
        // A redirect that may not be followed is still a response, so the result is true and the
        // caller sees the 3xx status.
        if (target.IsEmpty()) return true;
        SetAddress(target);
    }
}

bool KRIHttpRequest::PerformOnce() {
    // Cleared first, so a request that fails early does not show the status of the one before.
    statusCode_ = 0;
    responseHeaders_.Clear();
    kri::ServerAddress server;
    KRIAddress address;
    // The order matters: the line check comes before any network use, and the lookup needs the
    // host that ParseServerAddress fills in.
    if (HoldsLineEnd(host_) || HoldsLineEnd(path_) ||
        !kri::ParseServerAddress(host_, kri::kHttpPort, server) ||
        !KRIConnection::LookupHost(server.host, address))
        return false;
    std::unique_ptr<KRIConnection> connection = KRIConnection::Connect(address, server.port);
    if (!connection) return false;
    // A failed send or read does not make the result false. The status then comes from whatever
    // text was received, and is 0 if that begins with no status line.
    if (connection->SendText(RequestText())) connection->ReadUntilClosed();
    // A status line begins with a word ("HTTP/1.0"), so the reply text is the whole response.
    const KRIString response = connection->ReplyText();
    statusCode_ = kri::HttpStatusCode(response);
    responseHeaders_ = kri::HttpResponseHeaders(response);
    return true;
}

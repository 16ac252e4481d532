/*
 * Builds an HTTP/1.0 request as text, sends it over a KRIConnection and splits off the response
 * headers, following redirects when asked. SetAddress fills host_ and path_, from which
 * RequestText and PerformOnce work; Perform calls it again with each redirect target, so
 * afterwards the two name the last address requested.
 */
#include "mail/kri_http_request.h"

#include <memory>

#include "foundation/delimited_list.h"
#include "foundation/text_utilities.h"
#include "mail/kri_connection.h"
#include "mail/server_address.h"

namespace {

constexpr char kScheme[] = "http://";
constexpr char kLocation[] = "Location:";
constexpr char kBlanks[] = " \t\r\n";

void AppendHeader(KRIString& text, const char* name, const KRIString& value) {
    if (!value.IsEmpty()) text += KRIString(name) + value + "\r\n";
}

bool IsRedirect(std::int32_t status) { return status == 301 || status == 302; }

}  // namespace

void KRIHttpRequest::SetAddress(const KRIString& address) {
    KRIString rest = address;
    // Removes the 7 characters of the scheme in any case of letters. From "h:81/a?b" host_ becomes
    // "h:81", port included, and path_ "/a?b"; without a slash the path is "/".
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
    // The separators are added after the encoding, so they stay plain characters between the
    // encoded parts.
    formData_ += kri::UrlEncode(name, true) + "=" + kri::UrlEncode(value, true);
}

KRIString KRIHttpRequest::RequestText() const {
    KRIString text(method_ == kPost ? "POST " : method_ == kHead ? "HEAD " : "GET ");
    // HTTP/1.0 without a request to keep the connection lets the server mark the end of its
    // response by closing, which ReadUntilClosed waits for.
    text += path_ + " HTTP/1.0\r\n";
    text += KRIString("Host: ") + host_ + "\r\n";
    AppendHeader(text, "Referer: ", referer_);
    AppendHeader(text, "User-Agent: ", userAgent_);
    AppendHeader(text, "Authorization: ", authorization_);
    if (method_ == kPost) {
        text += "Content-Type: application/x-www-form-urlencoded\r\n";
        text += KRIString("Content-Length: ") + kri::RadixFormat(formData_.Length(), 10, 1) + "\r\n";
    }
    text += "\r\n";
    if (method_ == kPost) text += formData_;
    return text;
}

bool KRIHttpRequest::Perform(bool follow) {
    for (std::uint32_t redirects = 0;; ++redirects) {
        if (!PerformOnce()) return false;
        // The count is checked after a request, so up to kMaxRedirects + 1 requests are sent. At
        // the limit the redirect response itself is the result. Method and form data stay the same
        // for every request.
        if (!follow || !IsRedirect(statusCode_) || redirects == kMaxRedirects) return true;
        const KRIString target = RedirectTarget();
        if (target.IsEmpty()) return true;
        SetAddress(target);
    }
}

bool KRIHttpRequest::PerformOnce() {
    // Cleared first, so that a failed lookup or connection leaves nothing of an earlier response.
    statusCode_ = 0;
    response_.Clear();
    responseHeaders_.Clear();
    kri::ServerAddress server;
    KRIAddress address;
    if (!kri::ParseServerAddress(host_, kri::kHttpPort, server) ||
        !KRIConnection::LookupHost(server.host, address))
        return false;
    std::unique_ptr<KRIConnection> connection = KRIConnection::Connect(address, server.port);
    if (!connection) return false;
    // The read result is not looked at: whatever arrived before a time-out or stop is kept. True
    // from here on means that a connection was made, not that a full response came.
    if (connection->SendText(RequestText())) connection->ReadUntilClosed();
    statusCode_ = connection->ReplyCode();
    // A status line begins with a word ("HTTP/1.0"), so the reply text is the whole response.
    response_ = connection->ReplyText();
    std::uint32_t end = 0;
    responseHeaders_ =
        response_.Find("\r\n\r\n", 0, UINT32_MAX, 0, end) ? response_.Substring(0, end) : response_;
    return true;
}

KRIString KRIHttpRequest::RedirectTarget() const {
    const KRIDelimitedList lines(responseHeaders_, "\r\n", 0);
    for (std::uint32_t i = 0; i < lines.Count(); ++i) {
        KRIString line = lines.Item(i);
        if (!line.StartsWith(kLocation, kri::kCaseless)) continue;
        line.RemoveFirst(sizeof kLocation - 1);
        line.TrimLeadingSet(kBlanks);
        line.TrimTrailingSet(kBlanks);
        // A target such as "/new" stays on the same server; host_ still holds the port, so that is
        // kept too.
        if (line.StartsWith("/")) line.Insert(0, KRIString(kScheme) + host_);
        return line;
    }
    return KRIString();
}

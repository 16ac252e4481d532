// KRIHttpRequest: a small HTTP/1.0 client for one request at a time. The mail threads
// use it to POST their status reports, as URL-encoded form fields, to the module's
// administration action on the same web server. It takes a plain "http://" address
// whose host may carry ":port" (80 otherwise), builds the request text, sends it, reads
// the response until the server closes and follows "Location" redirects, at most five
// in a row, so a redirect loop ends. A redirect is followed only to another path on the
// same host and port (http_response.h): a report must never be steered to another
// server. The status code says whether the server took the request (2xx).
//
// Thread rules: one object is used by one thread; separate objects are independent.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

class KRIHttpRequest : public KRIObject {
 public:
    enum Method : std::uint8_t { kGet = 0, kPost = 1, kHead = 3 };
    static constexpr std::uint32_t kMaxRedirects = 5;

    KRIHttpRequest() = default;
    ~KRIHttpRequest() override = default;
    KRIHttpRequest(const KRIHttpRequest&) = delete;
    KRIHttpRequest& operator=(const KRIHttpRequest&) = delete;

    // Takes the host and the path from address; a leading "http://" (in any case) is
    // dropped, the host runs to the first "/" and the path is the rest ("/" without one).
    void SetAddress(const KRIString& address);
    void SetMethod(Method method) { method_ = method; }
    // Appends name=value to the form data, both URL-encoded with the path characters.
    void AddFormField(const KRIString& name, const KRIString& value);

    // Sends the request and reads the response, following 301 and 302 replies to the
    // same server when follow is set. False when a host could not be resolved or
    // connected, or when the host or the path holds a CR, LF or NUL, which would break
    // the request's lines.
    bool Perform(bool follow);

    // The request as it goes on the wire.
    KRIString RequestText() const;

    const KRIString& Host() const { return host_; }
    const KRIString& Path() const { return path_; }
    const KRIString& FormData() const { return formData_; }
    // The status of the last response read; 0 when none arrived or it began with no
    // HTTP status line. A redirect that was not followed leaves its own 3xx status.
    std::int32_t StatusCode() const { return statusCode_; }

 private:
    // One request to the present host; false when it could not be connected.
    bool PerformOnce();

    KRIString path_ = "/";
    KRIString host_;
    Method method_ = kGet;
    KRIString formData_;
    std::int32_t statusCode_ = 0;
    KRIString responseHeaders_;  // of the last response, for its Location
};

/*
 * Checks how an address is split, how the request text is built for each method, and that Perform
 * refuses a bad address. The first three tests only look at the object's own state and need no
 * server. The last one changes the process-wide limits and has to put them back itself.
 */
#include "net/http_request.h"

#include <gtest/gtest.h>

#include "foundation/test_bytes.h"
#include "net/connection_limits.h"
#include "platform/loopback_peer.h"

namespace {

using kri::testing::StdString;

TEST(KRIHttpRequest, SetAddressTable) {
    struct Case {
        const char* name;
        const char* address;
        const char* host;
        const char* path;
    };
    const Case cases[] = {
        {"host and path", "http://h.test/dir/SendMail", "h.test", "/dir/SendMail"},
        {"scheme in capitals, no path", "HTTP://h.test", "h.test", "/"},
        {"no scheme", "h.test/x", "h.test", "/x"},
        {"host with port", "http://127.0.0.1:8080/site/SendMail", "127.0.0.1:8080",
         "/site/SendMail"},
        {"scheme alone", "http://", "", "/"},
    };
    for (const Case& c : cases) {
        KRIHttpRequest request;
        request.SetAddress(c.address);
        EXPECT_EQ(StdString(request.Host()), c.host) << c.name;
        EXPECT_EQ(StdString(request.Path()), c.path) << c.name;
    }
}

TEST(KRIHttpRequest, PostCarriesTheEncodedForm) {
    KRIHttpRequest request;
    request.SetAddress("http://h.test:81/dir/SendMail");
    request.SetMethod(KRIHttpRequest::kPost);
    request.AddFormField("Status", "F");
    request.AddFormField("Info", "550- Mailbox Unavailable");
    request.AddFormField("To", "a@x&b=c/d");
    // The "&" and "=" inside the last value become %26 and %3D; left as they are, they would end
    // the field and start one named "b". A blank becomes %20, not "+", and the slash is encoded
    // too.
    const std::string body = "Status=F&Info=550-%20Mailbox%20Unavailable&To=a%40x%26b%3Dc%2Fd";
    EXPECT_EQ(StdString(request.FormData()), body);
    EXPECT_EQ(StdString(request.RequestText()),
              "POST /dir/SendMail HTTP/1.0\r\nHost: h.test:81\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\n\r\n" + body);
}

TEST(KRIHttpRequest, GetAndHeadCarryNoBody) {
    KRIHttpRequest request;
    request.SetAddress("http://h.test/");
    // A field is added although the method is GET, to show that form data alone brings neither a
    // body nor a Content-Length.
    request.AddFormField("Status", "F");
    EXPECT_EQ(StdString(request.RequestText()), "GET / HTTP/1.0\r\nHost: h.test\r\n\r\n");
    request.SetMethod(KRIHttpRequest::kHead);
    EXPECT_EQ(StdString(request.RequestText()).substr(0, 7), "HEAD / ");
}

TEST(KRIHttpRequest, UnresolvableHostFails) {
    KRIHttpRequest request;
    // The port is no number, so the request is meant to fail on the address itself and leave the
    // status at 0.
    request.SetAddress("http://127.0.0.1:notaport/x");
    EXPECT_FALSE(request.Perform(true));
    EXPECT_EQ(request.StatusCode(), 0);
}

TEST(KRIHttpRequest, ALineEndInTheAddressIsNeverSent) {
    const kri::ConnectionLimits kept = kri::CurrentConnectionLimits();
    kri::ConnectionLimits quick = kept;
    // Bounds the wait if an address did get through: the server never answers, and the usual limit
    // would hold the test for a minute.
    quick.replyMs = 300;
    kri::SetConnectionLimits(quick);
    kri::platform::LoopbackPeer server;  // would take the connection, never answer
    const std::string port = std::to_string(server.Port());
    // Each address would add a line to the request or cut it short. The NUL is appended as a
    // single character, since a literal holding it would end there when converted to a string.
    const std::string addresses[] = {
        "http://127.0.0.1:" + port + "/x HTTP/1.0\r\nHost: evil\r\n\r\n",
        "http://127.0.0.1:" + port + "/x\nX: y",
        std::string("http://127.0.0.1:") + port + "/x" + '\0' + "y",
    };
    for (const std::string& address : addresses) {
        KRIHttpRequest request;
        // Passed with its length, so the part after the NUL reaches SetAddress too.
        request.SetAddress(KRIString(address.data(), std::uint32_t(address.size())));
        // This does prove the refusal: once connected, Perform returns true even if no reply
        // comes. The check is not fatal, so the limits below are restored in any case.
        EXPECT_FALSE(request.Perform(false)) << address;
    }
    kri::SetConnectionLimits(kept);
}

}  // namespace

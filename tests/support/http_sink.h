// HttpSink: a small web server that takes the status reports of the module's mail
// threads: it records each request's path and form fields and answers 200.
//
// Thread rules: as ThreadedServer; the recordings may be read from any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/threaded_server.h"

namespace kri::test {

class HttpSink : public ThreadedServer {
 public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct Request {
        std::string method, path;
        Fields fields;  // the decoded application/x-www-form-urlencoded body
    };

    HttpSink();
    ~HttpSink() override;

    Recordings<Request>& Received() { return received_; }

 private:
    void Serve(Connection& connection) override;

    Recordings<Request> received_;
};

// Decodes name=value pairs joined by "&", with "+" and %XX escapes.
HttpSink::Fields DecodeForm(const std::string& body);

}  // namespace kri::test

// Building the RequestData of one HTTP request: the query as path arguments, the posted
// fields, the CGI variables and the virtual host.
//
// Thread rules: pure functions.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <httplib.h>

#include "request_data.h"

namespace devhost {

struct ServerAddress {
    std::string bind;
    int port = 0;
    std::string name;  // the host's own name and port, the virtual host of every request
};

// The host's own name: the configured one, or else the listening address (127.0.0.1 for
// an address that listens on every interface) with the port; ":80" is dropped. Never
// taken from a request: the module sends its status reports to this name, so a client's
// Host header must not choose where they go.
std::string ServerNameFor(const std::string& configured, const std::string& bind, int port);

// The Host value when it is a well-formed name or address with an optional port, with
// ":80" dropped; otherwise the host's own name. For HTTP_HOST only.
std::string VirtualHostFrom(std::string_view hostHeader, const ServerAddress& address);

// REQUIRES: post holds the fields of the body, in order (empty for a GET).
RequestData BuildRequestData(const httplib::Request& request, FormFields post,
                             const ServerAddress& address, const std::filesystem::path& pageFolder);

}  // namespace devhost

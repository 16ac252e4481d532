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
};

// The virtual host name: the Host value when it is a well-formed name or address with an
// optional port, with ":80" dropped; otherwise the address the host listens on.
std::string VirtualHostFrom(std::string_view hostHeader, const ServerAddress& address);

// REQUIRES: post holds the fields of the body, in order (empty for a GET).
RequestData BuildRequestData(const httplib::Request& request, FormFields post, const ServerAddress& address,
                             const std::filesystem::path& pageFolder);

}  // namespace devhost

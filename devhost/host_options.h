// HostOptions: the command line of quillet-host, with its defaults and its help text.
//
// Thread rules: plain values, read-only once parsed.
#pragma once

#include <string>
#include <vector>

namespace devhost {

struct HostOptions {
    std::string root;               // the site folder served
    std::string state = ".quillet"; // preferences, records, data folders, log, received mail
    std::string bind = "127.0.0.1";
    int port = 8080;
    std::string module;             // path of libquillet.so
    std::string adminPasswordFile;  // empty: QUILLET_ADMIN_PASSWORD, else the admin path is refused
    std::string region;             // preference region; empty: one per site (its folder)
    int threads = 32;  // request threads; a connection holds one while a request is served
    std::string serverName;         // the virtual host handed to the module; empty: the
                                    // listening address and port
};

struct ParsedOptions {
    HostOptions options;
    bool showHelp = false;
    std::string error;  // not empty when the command line is wrong
};

// Parses "--name value" and "--name=value" forms over the given defaults.
ParsedOptions ParseHostOptions(const std::vector<std::string>& arguments, HostOptions defaults);

std::string HostUsage(const HostOptions& defaults);

}  // namespace devhost

// SiteServer: the HTTP side of quillet-host. It routes every request:
//   /_admin/prefs           the module's preferences page ('MGPr', and 'MSPr' on POST)
//   /_admin/..., /_mail/... behind the admin gate; /_mail/ lists the received mail
//   /any/folder/ACTION      the module's administration action ('MAct'), ACTION being the
//                           name it registered (any case)
//   *.html                  a page: parsed, its module tags run, the result sent
//   anything else           the file as it is, with its content type
// URL paths are decoded and normalised before any of these choices, so "/a/../_admin/"
// is the admin path and nothing reaches outside the site root.
//
// Requests that may change something (any method but GET, HEAD, OPTIONS and TRACE) are
// refused with 403 when a browser says they come from another site's page (see
// request_origin.h). At the admin gate, a client that keeps giving wrong passwords is
// made to wait (LoginThrottle), answered 429 meanwhile.
//
// Thread rules: requests are served on a pool of threads (BoundedServer); each request is
// handled on one of them with state of its own, and the module is called concurrently.
// Stop may be called from any thread.
#pragma once

#include <string>

#include <httplib.h>

#include "admin_gate.h"
#include "bounded_server.h"
#include "host_options.h"
#include "login_throttle.h"
#include "module_host.h"
#include "request_builder.h"

namespace devhost {

class SiteServer {
public:
    SiteServer(ModuleHost& module, const AdminGate& gate, const HostOptions& options);

    // Binds the listening socket; the port is known afterwards (also when 0 was asked).
    bool Bind(std::string& error);
    int Port() const { return address_.port; }
    // Serves until Stop.
    void Run();
    void Stop();

private:
    void Handle(const httplib::Request& request, httplib::Response& response, FormFields post);
    // False, with the 403 answer made, for an unsafe request from another site's page.
    bool FromOwnPages(const httplib::Request& request, httplib::Response& response) const;
    bool AdminAllowed(const httplib::Request& request, httplib::Response& response);
    void ServePreferences(const httplib::Request& request, httplib::Response& response,
                          FormFields post);
    void ServeMail(const std::string& path, httplib::Response& response) const;
    void ServeAction(const std::string& name, const httplib::Request& request,
                     httplib::Response& response, FormFields post);
    void ServeFile(const std::string& path, const httplib::Request& request,
                   httplib::Response& response, FormFields post);
    void ServePage(const std::filesystem::path& file, const httplib::Request& request,
                   httplib::Response& response, FormFields post);
    std::string RunTag(const ExpandedTag& tag, RequestData& data, ResponseData& answer);

    ModuleHost& module_;
    const AdminGate& gate_;
    const HostOptions& options_;
    ServerAddress address_;
    socket_t listeningSocket_ = INVALID_SOCKET;
    LoginThrottle throttle_;
    BoundedServer server_;
};

}  // namespace devhost

// Whether a request that changes something comes from the host's own pages. A browser
// names the page a request comes from in Origin, or failing that in Referer, and a form
// that another site makes a visitor's browser post (with the credentials the browser
// keeps for this host) names that other site. Such requests are refused.
//
// "Own" is http://NAME:PORT, where PORT is the port the host listens on and NAME one of
// the names it answers to: the address it is bound to, "localhost" when that address is
// a loopback one (and the loopback addresses when it is bound to "localhost"), and, when
// it listens on every address, the name the request itself was sent to (its Host value,
// which a browser takes from the address it shows).
//
// A request that names neither an origin nor a referer is no browser acting for a
// visitor: curl, a script, or the module's own mail threads posting their status reports.
// It brings its credentials itself and is let through.
//
// Thread rules: pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace devhost {

// GET, HEAD, OPTIONS and TRACE change nothing; every other method may.
bool IsSafeMethod(std::string_view method);

// The names the host answers to when bound to bind (see above), lower case. hostHeader
// counts only when bind is a wildcard address ("0.0.0.0", "::" or empty).
std::vector<std::string> OwnHostNames(std::string_view bind, std::string_view hostHeader);

// True when the Origin and Referer values (empty when absent) let an unsafe request
// through: Origin, when present, must be own; otherwise Referer, when present, must be
// own; with neither, true. "null", a malformed value or one with credentials is foreign.
bool ComesFromOwnPages(std::string_view origin, std::string_view referer,
                       const std::vector<std::string>& ownNames, int port);

}  // namespace devhost

// CallContext: the host's side of one call of ProcessKRIRequest. Its address is the
// request block's context value, so each callback finds the call it belongs to: the
// request and response of the page, the tag being served, the action requested, the
// output and error reports collected, and the database handles the call opened.
//
// Thread rules: one context per call, used only by the thread making that call (the
// module calls back on the thread the host called it from). Database handles still open
// when the context ends are closed then, so a call cannot leave a database locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "expanded_tag.h"
#include "host_services.h"
#include "request_data.h"

namespace devhost {

struct ErrorReport {
    std::string message;
    std::string explanation;
};

class CallContext {
public:
    CallContext(HostServices& services, RequestData* request, ResponseData* response)
        : services(services), request(request), response(response) {}
    ~CallContext();
    CallContext(const CallContext&) = delete;
    CallContext& operator=(const CallContext&) = delete;

    HostServices& services;
    RequestData* request;             // null at 'MIni' and 'MTrm'
    ResponseData* response;           // null at 'MIni' and 'MTrm'
    const ExpandedTag* tag = nullptr; // set for 'MTag'
    std::string actionName;           // set for 'MAct'
    bool registering = false;         // true during 'MIni': the registration services work
    std::string output;               // what 'MWtS' wrote
    std::vector<ErrorReport> errors;  // what 'MSEI' reported
    std::vector<std::uint32_t> openDatabases;
};

}  // namespace devhost

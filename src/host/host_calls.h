// The module side of the host service calls. Each operation wraps one service code: it
// turns module values into the host's text-and-count arguments, calls the host (once
// more with a larger buffer when the host answers 'MBtS'), and turns the answer back into
// module values. A host failure becomes the operation's fallback (the default, the empty
// text, false); nothing here throws except for exhausted memory, and no operation
// reports to the page by itself except GetRequiredParameter.
//
// Thread rules: no state between calls; each call touches only its arguments and the
// request block of the current call.
#pragma once

#include <cstdint>

#include "foundation/name_key.h"
#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// Page, log, errors and registration.
bool WriteOutput(KRIRequest& request, const KRIString& text);
bool WriteLog(KRIRequest& request, const KRIString& text);
bool ReportError(KRIRequest& request, const KRIString& message, const KRIString& explanation);
bool RegisterModuleName(KRIRequest& request, const KRIString& text);
bool RegisterModuleVersion(KRIRequest& request, const KRIString& text);
bool RegisterModuleAuthor(KRIRequest& request, const KRIString& text);
bool RegisterVersionTracker(KRIRequest& request, const KRIString& text);
bool RegisterTag(KRIRequest& request, const KRIString& name);
// On success the key is rebuilt (case-insensitive) from the name the host answered.
bool RegisterAction(KRIRequest& request, KRINameKey& action);
// The served tag's (the requested action's) name as a case-insensitive key. The name is
// taken whatever result the host returns, which the protocol does not examine; a host
// that writes nothing gives the empty name.
KRINameKey GetTagName(KRIRequest& request);
KRINameKey GetActionName(KRIRequest& request);

// Tag parameters and body. occurrence 0 is a parameter's first occurrence.
bool GetParameter(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                  KRIString& out, const KRIString& fallback);
bool GetParameterKey(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                     KRINameKey& out, const KRINameKey& fallback);
bool GetParameterBoolean(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                         bool& out, bool fallback);
// As GetParameter with an empty default; when missing, also sends the missing-parameter
// error report. The caller then returns 'MMRP'.
bool GetRequiredParameter(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                          KRIString& out);
KRIString GetTagBody(KRIRequest& request);

// Path and form arguments, CGI variables, the response.
bool GetPathArgument(KRIRequest& request, const KRIString& name, std::uint32_t occurrence,
                     KRIString& out, const KRIString& fallback);
// The outs change only when the position exists.
bool GetPathArgumentAt(KRIRequest& request, std::uint32_t position, KRIString& name,
                       KRIString& value);
bool GetPostArgument(KRIRequest& request, const KRIString& name, std::uint32_t occurrence,
                     KRIString& out, const KRIString& fallback);
bool GetPostArgumentAt(KRIRequest& request, std::uint32_t position, KRIString& name,
                       KRIString& value);
KRIString GetCgiVariable(KRIRequest& request, const KRIString& name);
// 200, 302, 401 and 404 are sent as they are; every other status as "200".
bool SetResponseStatus(KRIRequest& request, std::uint16_t status, const KRIString& message);
bool SetRedirect(KRIRequest& request, const KRIString& address);
KRIString GetVirtualHost(KRIRequest& request);
KRIString GetModuleFolder(KRIRequest& request);
KRIString ResolveDataFolder(KRIRequest& request, const KRIString& name);
// On success the location is replaced by the file-system path; otherwise left unchanged.
bool ResolvePagePath(KRIRequest& request, KRIString& location);

// Preferences of the page's region.
bool GetPreference(KRIRequest& request, const KRIString& key, KRIString& out,
                   const KRIString& fallback);
bool SetPreference(KRIRequest& request, const KRIString& key, const KRIString& value);
bool RemovePreference(KRIRequest& request, const KRIString& key);

}  // namespace kri

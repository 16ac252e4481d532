// kriPathArgument and kriPostArgument: put into the page the arguments that came with the
// request, those of the URL path or those posted by a form. Either tag returns every
// occurrence of one named argument, or the names, the values, or the "name: value" pairs
// of all arguments, joined by a delimiter. The two behave alike and differ only in the
// host services they ask.
//
// Parameters (first occurrence, names in any case): "name", "defaultValue" (the output
// when the named argument is absent or empty), "mode" ("returnAllNames",
// "returnAllValues", "returnAll" in any case; anything else means the named argument) and
// "delimiter" (default "\r\n" for "returnAll", "," otherwise; backslash escapes \t \n \r
// \v \\ and \ddd stand for their bytes).
//
// Thread rules: no state; each call touches only its request and output.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// Each replaces output with the result and returns 0, or returns 'MMRP' and writes
// nothing (no error report either) when neither "name" nor "mode" is given.
std::uint32_t PathArgumentTag(KRIRequest& request, KRIString& output);
std::uint32_t PostArgumentTag(KRIRequest& request, KRIString& output);

}  // namespace kri

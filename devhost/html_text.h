// HTML helpers of the host: escaping text for a page, and the block that shows an error
// report in place of a tag.
//
// Thread rules: pure functions.
#pragma once

#include <string>
#include <string_view>

#include "call_context.h"

namespace devhost {

// Escapes &, <, >, " and ' so the text shows as written.
std::string EscapeHtml(std::string_view text);

// As EscapeHtml, but a well-formed character reference already in the text ("&lt;",
// "&#34;", "&#x3C;") is kept, so text that was written as HTML shows as meant while no
// markup can get through.
std::string EscapeHtmlKeepingReferences(std::string_view text);

// The block shown in place of a tag that sent an error report.
std::string ErrorReportHtml(const ErrorReport& report);

}  // namespace devhost

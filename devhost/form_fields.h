// Reading form fields: the query of a URL and an application/x-www-form-urlencoded body
// share one syntax, "name=value" pieces joined by '&', with '+' for a blank and %XX for
// any byte. Fields keep their order; repeated names are kept; a piece without '=' is a
// name with an empty value; empty pieces are skipped.
//
// Thread rules: pure functions.
#pragma once

#include <string>
#include <string_view>

#include "request_data.h"

namespace devhost {

FormFields ParseUrlEncoded(std::string_view text);

// Decodes %XX escapes (a malformed one stays as written) and, when asked, '+' as a blank.
std::string DecodeUrlComponent(std::string_view text, bool plusIsBlank);

}  // namespace devhost

// The scheme of a URL that kriValidateData passes, as a browser reads it once a page has
// written the URL into an attribute such as href="...": character references decoded
// first ("&colon;", "&Tab;", "&#106;", "&#x6A;", the numeric ones also without their
// ';'), then tabs and line breaks dropped wherever they stand, control bytes and spaces
// dropped at the start, and the scheme folded to lower case.
//
// Thread rules: a pure function; safe from any thread.
#pragma once

#include "foundation/text_string.h"

namespace kri {

// Whether the browser would read the javascript, vbscript or data scheme, which run script
// or show content of the value's own making under the page's address.
bool NamesScriptScheme(const KRIString& data);

}  // namespace kri

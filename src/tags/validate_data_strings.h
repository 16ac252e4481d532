// The string checks of kriValidateData: URLs, e-mail addresses and patterns of the
// module's regular-expression dialect (regex/regex.h).
//
// Thread rules: pure functions; safe from any thread.
#pragma once

#include "foundation/text_string.h"

namespace kri {

// Invalid when the text holds a space or one of < > # % { } | \ ~ [ ] ' " (pages write
// validated URLs into attributes, which a quote or an angle bracket would leave), or names
// the javascript, vbscript or data scheme as a browser reads it inside an attribute
// (validate_data_url_scheme.h). After http://, https://, ftp://, file:// or nntp:// (any
// case) a host with a '.' and then a '/' must follow; after mailto: one '@' with a '.'
// after it; after news: a '.'. Any other text is valid.
bool IsValidUrl(const KRIString& data);

// Valid with exactly one '@' and a '.' somewhere after it.
bool IsValidEmailAddress(const KRIString& data);

enum class PatternOutcome { kWhollyMatched, kNotWhollyMatched, kDoesNotCompile };

// Whether the pattern matches the whole text, from its first byte to its last.
PatternOutcome MatchWhole(const KRIString& data, const KRIString& pattern);

}  // namespace kri

// kriValidateData: checks one value, usually a submitted form field the page put in the
// "data" parameter, against a type. A valid value is written into the page as it is (it
// is placed there on purpose, so it is not escaped); an invalid one writes the notice
// "invalid data", or, with a failureURL, redirects the browser there (302) and writes the
// tag language's stop tag.
//
// Parameters (first occurrence, names in any case): data (required), failureURL, type
// ("integer", "real", "date" or "string" in any case; empty is "string"; any other type
// makes every value invalid), display (boolean, default true: whether the value or the
// notice is written), and those of each check: upperBound and lowerBound (integer, real,
// date), upperSpan, lowerSpan, dateFormat and delimiter (date), format ("url",
// "emailAddress" or "regularExpression", exact case) and regularExpression (string). An
// empty value is always invalid.
//
// Thread rules: no state; each call touches only its request and output.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// Appends the value, the notice or the stop tag to output and returns 0; returns 'MMRP'
// without output when data is missing. A pattern that does not compile is reported to
// the host as an error and makes the value invalid.
std::uint32_t ValidateDataTag(KRIRequest& request, KRIString& output);

}  // namespace kri

/*
 * Reads the parameters of one tag call, runs the check its type selects and turns the verdict into
 * output or a redirect. ValidateDataTag fetches the common parameters and hands over to IsValid,
 * which reads bounds, spans and formats from the request only for the check that uses them. The
 * checks answer with a bool, so the choice between value, notice and redirect is made in one
 * place.
 */
#include "tags/validate_data_tag.h"

#include "foundation/name_key.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "tags/validate_data_dates.h"
#include "tags/validate_data_numbers.h"
#include "tags/validate_data_strings.h"

namespace kri {
namespace {

const KRINameKey kDataKey("data", true);
const KRINameKey kFailureUrlKey("failureURL", true);
const KRINameKey kTypeKey("type", true);
const KRINameKey kDisplayKey("display", true);
const KRINameKey kUpperBoundKey("upperBound", true);
const KRINameKey kLowerBoundKey("lowerBound", true);
const KRINameKey kUpperSpanKey("upperSpan", true);
const KRINameKey kLowerSpanKey("lowerSpan", true);
const KRINameKey kDateFormatKey("dateFormat", true);
const KRINameKey kDelimiterKey("delimiter", true);
const KRINameKey kFormatKey("format", true);
const KRINameKey kRegularExpressionKey("regularExpression", true);

KRIString Parameter(KRIRequest& request, const KRINameKey& key,
                    const KRIString& fallback = KRIString()) {
    KRIString value;
    GetParameter(request, key, 0, value, fallback);
    return value;
}

NumberBounds ReadNumberBounds(KRIRequest& request) {
    // Filled by position: the lower bound has to come first, as in NumberBounds. Both members have
    // the same type, so a swap would still compile.
    return {Parameter(request, kLowerBoundKey), Parameter(request, kUpperBoundKey)};
}

DateRules ReadDateRules(KRIRequest& request) {
    return {Parameter(request, kLowerBoundKey), Parameter(request, kUpperBoundKey),
            Parameter(request, kLowerSpanKey),  Parameter(request, kUpperSpanKey),
            Parameter(request, kDateFormatKey, "MM-DD-YYYY"), Parameter(request, kDelimiterKey)};
}

// An absent pattern makes the value invalid; so does one that does not compile, which
// is also reported: a check that cannot run must not pass what it was meant to stop.
bool CheckPattern(KRIRequest& request, const KRIString& data) {
    KRIString pattern;
    // The result tells an absent pattern from a present one, which Parameter would hide by
    // returning only the text.
    if (!GetParameter(request, kRegularExpressionKey, 0, pattern, KRIString())) return false;
    switch (MatchWhole(data, pattern)) {
        case PatternOutcome::kWhollyMatched: return true;
        case PatternOutcome::kNotWhollyMatched: return false;
        case PatternOutcome::kDoesNotCompile: break;
    }
    ReportError(request, "The compilation of the regular expression failed.",
                "Carefully check the syntax of the regular expression for misplaced symbols.");
    return false;
}

bool CheckString(KRIRequest& request, const KRIString& data) {
    const KRIString format = Parameter(request, kFormatKey);
    // These comparisons are exact, unlike those of the type. An empty or unlisted format, "URL"
    // for instance, falls through to the end and accepts the text.
    if (format == "url") return IsValidUrl(data);
    if (format == "emailAddress") return IsValidEmailAddress(data);
    if (format == "regularExpression") return CheckPattern(request, data);
    return true;
}

bool IsType(const KRIString& type, const char* name) {
    return type.Compare(name, kCaseless) == kEqual;
}

bool IsValid(KRIRequest& request, const KRIString& data, const KRIString& type) {
    // This has to precede the checks: IsValidInteger finds no byte to refuse in an empty text and
    // would go on to compare it as 0.
    if (data.IsEmpty()) return false;
    if (type.IsEmpty() || IsType(type, "string")) return CheckString(request, data);
    if (IsType(type, "integer")) return IsValidInteger(data, ReadNumberBounds(request));
    if (IsType(type, "real")) return IsValidReal(data, ReadNumberBounds(request));
    if (IsType(type, "date")) return IsValidDate(data, ReadDateRules(request));
    return false;
}

}  // namespace

std::uint32_t ValidateDataTag(KRIRequest& request, KRIString& output) {
    KRIString data;
    if (!GetRequiredParameter(request, kDataKey, 0, data)) return code::kMissingRequiredParameter;
    const KRIString failureUrl = Parameter(request, kFailureUrlKey);
    const KRIString type = Parameter(request, kTypeKey);
    bool display;
    GetParameterBoolean(request, kDisplayKey, 0, display, true);

    // A valid value with display off writes nothing and still returns kOk.
    if (IsValid(request, data, type)) {
        if (display) output.Append(data);
    } else if (!failureUrl.IsEmpty()) {
        // With a failureURL an invalid value redirects whatever display says; display only governs
        // the notice in the last branch.
        SetResponseStatus(request, 302, KRIString());
        SetRedirect(request, failureUrl);
        output.Append("<kriStop>");
    } else if (display) {
        output.Append("invalid data");
    }
    return code::kOk;
}

}  // namespace kri

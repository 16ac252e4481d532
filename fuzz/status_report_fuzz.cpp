// libFuzzer target for the status report on both of its sides: the form body a mail
// thread posts (KRIHttpRequest::AddFormField) as the development host reads it back
// (devhost/form_fields.h), and the report's token (mail/report_token.h). The input is
// cut into an attempt number (4 bytes), a secret (32 bytes) and fields (name and value
// pieces separated by 0xFF). Checked:
//   - the body reads back as exactly the fields and the token, in order, byte for byte;
//   - a token made for an attempt names that attempt;
//   - moving a byte from a field's name into its value changes the token, so the field
//     boundaries are part of what it proves;
//   - a text is taken as a token exactly when it is 1 to 9 digits without a leading zero,
//     "-" and 40 lower-case hexadecimal digits;
//   - two tokens are the same exactly when their bytes are.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "form_fields.h"
#include "mail/report_token.h"
#include "mail/status_report_format.h"
#include "net/http_request.h"

namespace {

constexpr std::size_t kMaxPieces = 24;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

KRIString Text(std::string_view bytes) {
    return KRIString(bytes.data(), std::uint32_t(bytes.size()));
}

std::string Bytes(const KRIString& text) { return std::string(text.CStr(), text.Length()); }

bool LooksLikeToken(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 9 || text[0] == '0') return false;
    for (std::size_t i = 0; i < dash; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const std::string_view mac = text.substr(dash + 1);
    if (mac.size() != 40) return false;
    for (char c : mac) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::vector<kri::ReportField> FieldsOf(std::string_view rest) {
    std::vector<std::string_view> pieces;
    while (pieces.size() < kMaxPieces) {
        const std::size_t cut = rest.find('\xFF');
        pieces.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    if (pieces.size() % 2 != 0) pieces.push_back({});
    std::vector<kri::ReportField> fields;
    for (std::size_t i = 0; i < pieces.size(); i += 2)
        fields.push_back({Text(pieces[i]), Text(pieces[i + 1])});
    return fields;
}

void CheckBodyReadsBack(const std::vector<kri::ReportField>& fields, const KRIString& token) {
    KRIHttpRequest request;
    for (const kri::ReportField& field : fields) request.AddFormField(field.name, field.value);
    request.AddFormField(kri::status_report::kToken, token);
    const devhost::FormFields read = devhost::ParseUrlEncoded(Bytes(request.FormData()));
    Require(read.size() == fields.size() + 1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Require(read[i].name == Bytes(fields[i].name));
        Require(read[i].value == Bytes(fields[i].value));
    }
    Require(read.back().name == kri::status_report::kToken);
    Require(read.back().value == Bytes(token));
}

void CheckBoundariesCount(std::vector<kri::ReportField> fields, std::uint32_t attempt,
                          const std::uint8_t* secret, const KRIString& token) {
    for (kri::ReportField& field : fields) {
        if (field.name.IsEmpty()) continue;
        const std::string name = Bytes(field.name);
        field.value = Text(name.substr(name.size() - 1) + Bytes(field.value));
        field.name = Text(std::string_view(name).substr(0, name.size() - 1));
        const KRIString moved =
            kri::ReportToken(fields.data(), std::uint32_t(fields.size()), attempt, secret);
        Require(!kri::SameToken(moved, token));
        return;
    }
}

void CheckTokenText(std::string_view text) {
    std::uint32_t attempt = 0;
    Require(kri::TokenAttempt(Text(text), attempt) == LooksLikeToken(text));
    const std::size_t half = text.size() / 2;
    const std::string_view a = text.substr(0, half), b = text.substr(half);
    Require(kri::SameToken(Text(a), Text(b)) == (a == b));
    Require(kri::SameToken(Text(a), Text(a)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckTokenText(input);
    if (size < 4 + kri::kReportSecretSize) return 0;
    std::uint32_t raw = 0;
    std::memcpy(&raw, data, 4);
    const std::uint32_t attempt = 1 + raw % 999999999u;
    const std::uint8_t* secret = data + 4;
    const std::vector<kri::ReportField> fields = FieldsOf(input.substr(4 + kri::kReportSecretSize));

    const KRIString token =
        kri::ReportToken(fields.data(), std::uint32_t(fields.size()), attempt, secret);
    std::uint32_t named = 0;
    Require(kri::TokenAttempt(token, named) && named == attempt);
    CheckBodyReadsBack(fields, token);
    CheckBoundariesCount(fields, attempt, secret, token);
    return 0;
}

/*
 * Decides whether an Authorization header carries the administrator's credentials. Make settles
 * the password once, from the first line of a file or else from the environment value. Allows then
 * decodes the header, splits it at the colon and compares both halves with SameBytes. A gate
 * without a password refuses every header.
 */
#include "admin_gate.h"

#include <fstream>

namespace devhost {

namespace {

constexpr std::string_view kUser = "admin";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Compares without stopping at the first difference, so the time taken tells nothing of
// where a guess went wrong.
bool SameBytes(std::string_view given, std::string_view secret) {
    // A difference in length marks the result at once, yet the loop still runs over the whole of
    // given, with zero bytes standing in past the end of secret.
    unsigned char difference = given.size() == secret.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size(); ++i) {
        char expected = i < secret.size() ? secret[i] : '\0';
        difference |= static_cast<unsigned char>(given[i] ^ expected);
    }
    return difference == 0;
}

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int values[4];
        int padding = 0;
        for (int j = 0; j < 4; ++j) {
            char c = text[i + j];
            bool last = i + 4 == text.size();
            // Padding counts only in the last group, as its fourth character or as its third and
            // fourth together. Any other '=' falls through to Base64Value, which gives -1 and
            // rejects the text.
            if (c == '=' && last && j >= 2 && (j == 3 || text[i + 3] == '=')) {
                values[j] = 0;
                ++padding;
                continue;
            }
            values[j] = Base64Value(c);
            if (values[j] < 0 || padding > 0) return std::nullopt;
        }
        // Four 6-bit values make 24 bits, or three bytes. In "Zg==" Z is 25 and g is 32, so the
        // top byte is 102, the letter f, and two paddings drop the other two bytes.
        unsigned bits = (unsigned(values[0]) << 18) | (unsigned(values[1]) << 12) |
                        (unsigned(values[2]) << 6) | unsigned(values[3]);
        out += static_cast<char>((bits >> 16) & 0xFF);
        if (padding < 2) out += static_cast<char>((bits >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(bits & 0xFF);
    }
    return out;
}

std::optional<AdminGate> AdminGate::Make(const std::string& passwordFile,
                                         const char* environmentValue, std::string& error) {
    if (passwordFile.empty()) return AdminGate(environmentValue != nullptr ? environmentValue : "");
    std::ifstream file(passwordFile);
    std::string password;
    if (!file || !std::getline(file, password)) {
        error = "cannot read the admin password file " + passwordFile;
        return std::nullopt;
    }
    // getline removes only the line feed, so a file with CRLF line ends would otherwise leave a
    // carriage return in the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    if (password.empty()) {
        error = "the admin password file " + passwordFile + " holds no password";
        return std::nullopt;
    }
    return AdminGate(password);
}

bool AdminGate::Allows(std::string_view authorization) const {
    // Without this test "admin:" would match an empty password.
    if (!Enabled()) return false;
    constexpr std::string_view kScheme = "Basic ";
    if (authorization.substr(0, kScheme.size()) != kScheme) return false;
    std::optional<std::string> credentials = DecodeBase64(authorization.substr(kScheme.size()));
    if (!credentials) return false;
    // The first colon splits the two, so the password itself may contain colons.
    std::size_t colon = credentials->find(':');
    if (colon == std::string::npos) return false;
    // Both halves are compared before the results are joined, so a wrong user name does not skip
    // the password comparison.
    bool userMatches = SameBytes(std::string_view(*credentials).substr(0, colon), kUser);
    bool passwordMatches = SameBytes(std::string_view(*credentials).substr(colon + 1), password_);
    return userMatches && passwordMatches;
}

}  // namespace devhost

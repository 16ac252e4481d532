// AdminGate: HTTP Basic authentication for the administration paths (/_admin/ and
// /_mail/). The user is "admin"; the password comes from a file or from the environment
// variable QUILLET_ADMIN_PASSWORD. There is no built-in password: with neither source
// set the gate is closed and every administration request is refused.
//
// Thread rules: immutable after construction; Allows may be called from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devhost {

class AdminGate {
public:
    // The gate for a password file (empty: none) and the environment's value (null: unset).
    // Nothing when a named file cannot be read or holds no password; error says why.
   static std::optional<AdminGate> Make(const std::string& passwordFile,
                                        const char* environmentValue, std::string& error);

   // False when no password is configured: the administration paths are then refused.
   bool Enabled() const { return !password_.empty(); }

   // True when an Authorization header value carries admin and the password.
   bool Allows(std::string_view authorization) const;

private:
    explicit AdminGate(std::string password) : password_(std::move(password)) {}

    std::string password_;
};

// Decodes standard Base64 (with '=' padding); nothing when the text is not valid.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace devhost

/*
 * Turns the file locations given for a login into delivery options, or into the outcome text that
 * stops the delivery. The server form decides first whether either file matters; then the CA file
 * is checked, and the password is read last, so a bad CA file is reported before the password file
 * is opened. Both helpers open files through OpenInside, held to the module folder.
 */
#include "mail/login_files.h"

#include "crypto/secure_wipe.h"
#include "files/file_reader.h"
#include "files/join_path.h"
#include "mail/mail_server.h"
#include "mail/smtp_outcome.h"

namespace kri {
namespace {

// No password is this long; a larger file is not a password file.
constexpr std::uint32_t kMaxPasswordBytes = 1024;

enum class Read { kDone, kUnreadable, kShared };

Read ReadPassword(const KRIString& path, const KRIString& folder, KRIString& password) {
    files::FileReader file;
    if (!file.OpenInside(folder, path)) return Read::kUnreadable;
    // A file that opens but is not private keeps this value, and none of its bytes are read.
    Read result = Read::kShared;
    std::uint64_t size = 0;
    if (file.IsPrivate()) {
        result = Read::kUnreadable;
        char bytes[kMaxPasswordBytes];
        std::ptrdiff_t got = -1;
        // The size check comes before the read so that the fixed buffer cannot overflow; a read
        // that returns fewer bytes than Size gave counts as unreadable.
        if (file.Size(size) && size <= kMaxPasswordBytes) got = file.ReadAt(0, bytes, size_t(size));
        if (got >= 0 && std::uint64_t(got) == size) {
            while (got > 0 && (bytes[got - 1] == '\r' || bytes[got - 1] == '\n')) --got;
            password.Reserve(std::uint32_t(got));
            password.Assign(bytes, std::uint32_t(got));
            result = Read::kDone;
        }
        // Runs after a failed read too, since part of the password may already be in the buffer.
        SecureWipe(bytes, sizeof bytes);
    }
    return result;
}

bool IsInside(const KRIString& path, const KRIString& folder) {
    files::FileReader file;
    return file.OpenInside(folder, path);
}

}  // namespace

KRIString LoadLoginFiles(const KRIString& mailServer, const KRIString& moduleFolder,
                         const KRIString& passwordFile, const KRIString& caFile,
                         DeliveryOptions& options) {
    // A form that is none, or plain SMTP, uses neither file: the conversation says what
    // is wrong with the form.
    MailServer server;
    if (!ParseMailServer(mailServer, server) || server.security == MailSecurity::kPlain)
        return KRIString();
    KRIString path;
    if (!caFile.IsEmpty()) {
        if (!files::JoinPath(moduleFolder, caFile, path) || !IsInside(path, moduleFolder))
            return CAFileUnreadableText(caFile);
        options.caFile = path;
    }
    if (server.user.IsEmpty()) return KRIString();
    if (passwordFile.IsEmpty()) return PasswordFileMissingText();
    if (!files::JoinPath(moduleFolder, passwordFile, path))
        return PasswordFileUnreadableText(passwordFile);
    switch (ReadPassword(path, moduleFolder, options.password)) {
        case Read::kDone: return KRIString();
        case Read::kShared: return PasswordFileSharedText(passwordFile);
        case Read::kUnreadable: break;
    }
    return PasswordFileUnreadableText(passwordFile);
}

}  // namespace kri

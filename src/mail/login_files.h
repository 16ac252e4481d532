// The files a delivery reads beside its message, both named as locations in the module
// folder (the tag has refused absolute locations and ".." segments): the password of
// the user the server form names, and a PEM file of further CA certificates.
//
// They are read at each delivery, so a resend takes a changed password. The password
// file must lie inside the module folder once every link is followed and be readable
// by the server's account alone (files/file_reader.h); it holds the password
// alone, and line ends after it are dropped (a file written by echo has one). Nothing
// read from it is ever named in an outcome text; its bytes are wiped once they are
// copied into the options.
//
// Thread rules: pure functions over their arguments and the files they read.
#pragma once

#include "foundation/text_string.h"
#include "mail/smtp_conversation.h"

namespace kri {

// Fills options for a delivery to mailServer: when its form asks for TLS, the CA file's
// path when one is named, and the password when the form names a user. Returns the
// empty text, or the outcome text that fails the message before any connection is made.
KRIString LoadLoginFiles(const KRIString& mailServer, const KRIString& moduleFolder,
                         const KRIString& passwordFile, const KRIString& caFile,
                         DeliveryOptions& options);

}  // namespace kri

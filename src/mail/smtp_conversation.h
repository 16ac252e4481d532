// The SMTP conversation that carries one composed message to a mail server (RFC 5321):
// greeting, HELO or EHLO, STARTTLS and AUTH when the server form asks for them, MAIL
// FROM, one RCPT TO per recipient, DATA, the message, QUIT. The result is the outcome
// text: empty exactly when the server answered the end of the data with a 2xx reply,
// otherwise the reasons of failure (smtp_outcome.h).
//
// Each command must get the reply it asks for: 220 for the greeting, 2xx for HELO,
// EHLO, MAIL FROM and RCPT TO, 220 for STARTTLS, 235 at the end of AUTH (334 for each
// of its questions), 354 for DATA (the message text goes out only after it) and 2xx for
// the end of the data; any other reply fails the message, and after the greeting a
// refused message still says QUIT. A lost connection, a server that stays silent past
// the reply time-out or stops taking what is sent, a reply that cannot be read, and
// bytes the server sends unasked end the conversation at once as failures. The answer
// to QUIT changes nothing: the outcome is settled by then.
//
// The server forms (mail_server.h) decide the rest:
//  - "host" and "host:port" speak as plain SMTP always has: HELO, and MAIL FROM without
//    parameters, byte for byte. Only a message that cannot go out without an extension
//    (an envelope address that is not ASCII needs SMTPUTF8) opens with EHLO instead.
//  - "smtp://" opens with EHLO and requires STARTTLS: a server that does not offer it,
//    refuses it or fails the handshake fails the message before anything else is
//    sent; after the handshake EHLO is sent again (RFC 3207 section 4.2).
//  - "smtps://" speaks TLS from the first byte, then EHLO.
//  - A user in the form logs in with AUTH PLAIN, or AUTH LOGIN when only that is
//    offered. Every form that names a user has TLS up before AUTH, so the password
//    never crosses the network in the clear.
// EHLO refused with a 5xx reply is followed by HELO, which offers no extensions. With
// EHLO, MAIL FROM carries BODY=8BITMIME when the data holds 8-bit bytes and the server
// offers it, and SMTPUTF8 when an envelope address needs it (a server without SMTPUTF8
// fails such a message).
//
// Thread rules: one conversation per call; safe from any number of threads at once.
#pragma once

#include "foundation/text_string.h"

namespace kri {

// What a delivery takes beyond the message and the server form.
struct DeliveryOptions {
    // The password of the user the server form names; unused without one. The holder
    // wipes it.
    KRIString password;
    // A PEM file of further CA certificates to trust for the server's certificate, as a
    // full path; empty for the system's trust store alone.
    KRIString caFile;
};

// Delivers data (the dot-stuffed message text ending with the line ".") from sender to
// the comma-separated recipients (address_list.h), whose items are trimmed and skipped
// when empty; an item with a display name is sent as the address in its angle
// brackets. mailServer is any server form.
KRIString DeliverBySmtp(const KRIString& mailServer, const KRIString& sender,
                        const KRIString& recipients, const KRIString& data,
                        const DeliveryOptions& options = DeliveryOptions());

}  // namespace kri

// Resending a logged message from the failed-mail administration: the message is rebuilt
// from the stored file the record names, with the record's (possibly edited) headers,
// and put in the outbox for a mail thread; its report then removes the record, or counts
// one more attempt. The notice that follows says so and leads back to the list. A
// message whose stored file is missing, or whose resend is still under way, is not sent
// (the page says why) and its record stays.
//
// Thread rules: a screen belongs to the request's thread.
#pragma once

#include <cstdint>

#include "tags/admin_screen.h"

namespace kri {

// Starts the resend of the posted record's message and writes the notice. Returns 0,
// 'MNtF' (reported) for a missing record id or page, a message id of another message or
// a missing stored file, 'MIPV' (reported) for a header with a line break, 'MUnk'
// (reported) while the message is being resent already or when nothing would take it,
// or the result of the database call that failed.
std::uint32_t ResendMessage(AdminScreen& screen);

// For the "sendFailedMail" mode: resends the stored message of messageId (digits) with
// the headers and attempts of its record, or as a first attempt when the log holds none.
// Writes nothing; returns as ResendMessage.
std::uint32_t ResendByMessageId(AdminScreen& screen, const KRIString& messageId);

}  // namespace kri

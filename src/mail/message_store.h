// The message files of the log folder: every undelivered message is stored as the data
// that was sent followed by CR LF (so a file ends with ".", CR LF, CR LF), under a name
// "msg" followed by the digits of the moment it was stored (message_file_name.h). A
// resend reads its file back, and replaces it only once the outcome is known.
//
// A file is written whole and flushed under a temporary name, then moved to its name
// (staged_file.h), owner-only; a name is taken only by a move that replaces nothing, so
// two threads, or two server processes, never store into one file, and a crash leaves
// either the whole file or none.
//
// Every function fails for an empty log folder.
//
// Thread rules: every function may be called from any thread.
#pragma once

#include "foundation/text_string.h"

namespace kri {

// Stores data in a new file of logFolder, making the folder when it is missing.
// Returns the file's name, or the empty text when nothing could be stored.
KRIString StoreNewMessage(const KRIString& logFolder, const KRIString& data);

// Replaces the content of the file name in logFolder by data. The new content is
// written completely to a file of its own before it takes the name; a file of that name
// that another delivery put there meanwhile is replaced too.
bool ReplaceStoredMessage(const KRIString& logFolder, const KRIString& name, const KRIString& data);

// Reads the whole file name of logFolder into content. False when it cannot be read.
bool ReadStoredMessage(const KRIString& logFolder, const KRIString& name, KRIString& content);

bool DeleteStoredMessage(const KRIString& logFolder, const KRIString& name);

}  // namespace kri

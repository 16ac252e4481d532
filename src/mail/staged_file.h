// StagedFile: a file written whole and flushed to disk under a temporary name, then
// moved to its final name, so that a reader (or a server restarted after a crash or a
// power cut) finds either nothing or the complete file, never a part of it. Stored and
// queued mail is the server account's alone: the file is made owner-only (0600, the
// owner-only access list on Windows).
//
// The temporary lies in the folder of the final name (a move within one folder is
// atomic), named "." + 16 hexadecimal digits + ".tmp"; one left by a crash is removed by
// RemoveStaleTemporaries. A move never replaces an existing file, so a name is taken by
// exactly one writer, also across server processes.
//
// Thread rules: a StagedFile is used by one thread; separate ones are independent.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

namespace kri {

class StagedFile {
 public:
    StagedFile() = default;
    // Removes the temporary when it was never moved.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Writes content to a new temporary in folder and flushes it. False, leaving
    // nothing behind, when it cannot be written whole.
    bool Write(const KRIString& folder, const KRIString& content);

    // Moves the written file to name in its folder, never replacing a file, and flushes
    // the folder's entries. False when the name is taken or the move fails; the
    // temporary then stays for another name. REQUIRES: a successful Write.
    bool MoveTo(const KRIString& name);

 private:
    KRIString folder_;
    KRIString temporary_;  // empty once moved, or before a Write
};

// Makes the folder at path owner-only (0700) when it is missing; its parent must exist.
// True once a folder is there, made by this call or another.
bool HaveOwnerOnlyFolder(const KRIString& path);

// Whether name is the name of a temporary of a StagedFile.
bool IsStagedTemporary(const KRIString& name);

// Removes the temporaries of folder last changed more than maxAgeSeconds ago: a writer
// that long in the middle of its write has died.
void RemoveStaleTemporaries(const KRIString& folder, std::int64_t maxAgeSeconds);

}  // namespace kri

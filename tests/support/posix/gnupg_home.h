// GnuPgHome: GnuPG as a test peer of the OpenPGP messages, in a temporary GNUPGHOME of
// its own. Each run is `gpg --batch --pinentry-mode loopback --passphrase-fd 3` with the
// pass phrase on descriptor 3 (so any bytes, non-ASCII too), standard error kept apart
// from standard output. The agent is stopped and the folder removed at the end.
// GnuPG is a peer on POSIX only: under Wine the shell and gpg are no Windows programs.
//
// Thread rules: owned by one test.
#pragma once

#include <string>

#include "support/scratch_folder.h"

namespace kri::test {

class GnuPgHome {
 public:
    struct Run {
        int status = -1;
        std::string out;  // standard output
        std::string err;  // standard error
    };

    GnuPgHome();
    ~GnuPgHome();
    GnuPgHome(const GnuPgHome&) = delete;
    GnuPgHome& operator=(const GnuPgHome&) = delete;

    // Runs gpg with the arguments (paths in them quoted by the caller) and passPhrase.
    // With pipedInput, gpg reads those bytes from a pipe on its standard input.
    Run Gpg(const std::string& arguments, const std::string& passPhrase) const;
    Run GpgPiped(const std::string& arguments, const std::string& passPhrase,
                 const std::string& pipedInput) const;

    // A file of the folder: its quoted path for a command line, writing, reading.
    std::string Quoted(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const {
        folder_.Write(name, bytes);
    }
    std::string Read(const std::string& name) const;

 private:
    Run Shell(const std::string& gpgArguments, const std::string& passPhrase,
              const std::string& stdinFrom) const;

    ScratchFolder folder_;
    std::string home_;
};

}  // namespace kri::test

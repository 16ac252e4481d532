/*
 * Runs gpg through the shell against a private key folder and hands back its exit status and both
 * output streams. Pass phrase, piped input and outputs all travel through fixed file names in the
 * scratch folder, so each run overwrites the last one's files, and the results are copied into Run
 * before returning.
 */
#include "support/posix/gnupg_home.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kri::test {

GnuPgHome::GnuPgHome() : home_(folder_.PathOf("home")) {
    std::filesystem::create_directories(home_);
    // gpg warns about a home folder that others can access, which would add noise to the captured
    // standard error.
    std::filesystem::permissions(home_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

GnuPgHome::~GnuPgHome() {
    // The agent is stopped in the destructor's body, while the folder it works in still exists;
    // members are destroyed only afterwards.
    const std::string kill = "GNUPGHOME='" + home_ + "' gpgconf --kill all >/dev/null 2>&1";
    [[maybe_unused]] const int ignored = std::system(kill.c_str());
}

std::string GnuPgHome::Quoted(const std::string& name) const {
    std::string quoted(1, '\'');
    quoted.append(folder_.PathOf(name)).push_back('\'');
    return quoted;
}

std::string GnuPgHome::Read(const std::string& name) const {
    std::ifstream in(folder_.PathOf(name), std::ios::binary);
    // A file that is missing or empty gives an empty string.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

GnuPgHome::Run GnuPgHome::Gpg(const std::string& arguments, const std::string& passPhrase) const {
    return Shell(arguments, passPhrase, "/dev/null");
}

GnuPgHome::Run GnuPgHome::GpgPiped(const std::string& arguments, const std::string& passPhrase,
                                   const std::string& pipedInput) const {
    Write("gpg.stdin", pipedInput);
    return Shell(arguments, passPhrase, "");
}

GnuPgHome::Run GnuPgHome::Shell(const std::string& gpgArguments, const std::string& passPhrase,
                                const std::string& stdinFrom) const {
    Write("gpg.phrase", passPhrase);
    const std::string gpg = "GNUPGHOME='" + home_ +
                            "' gpg --batch --pinentry-mode loopback --passphrase-fd 3 " +
                            gpgArguments + " 3<" + Quoted("gpg.phrase") + " >" + Quoted("gpg.out") +
                            " 2>" + Quoted("gpg.err");
    // An empty stdinFrom selects the pipe. gpg stands last in it, so the shell's status is gpg's
    // and not cat's.
    const std::string command = stdinFrom.empty() ? "cat " + Quoted("gpg.stdin") + " | " + gpg
                                                  : gpg + " <" + stdinFrom;
    const int status = std::system(command.c_str());
    Run run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Read("gpg.out");
    run.err = Read("gpg.err");
    return run;
}

}  // namespace kri::test

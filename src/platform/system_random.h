// The operating system's cryptographic random source, for the values that must never
// repeat or be guessed: OpenPGP salts, cipher prefixes and the seeds of key generators.
// getrandom(2) on Linux; RtlGenRandom (ADVAPI32's SystemFunction036) on Windows, which
// comes with every Windows the module runs on, unlike BCryptGenRandom's bcrypt.dll.
//
// The source sits behind the RandomSource interface so that tests can install one that
// fails; the module draws through FillRandom.
//
// Thread rules: FillRandom and SystemRandomSource may be used from any thread.
// InstallRandomSource is for tests only, with the same rules as InstallClock: install
// before the code under test draws, restore (nullptr) before the installed one goes.
#pragma once

#include <cstddef>

namespace kri::platform {

// A source of random bytes.
class RandomSource {
 public:
    virtual ~RandomSource() = default;

    // Fills the n bytes at out. Returns false when the source cannot; out's bytes are
    // then not to be used.
    virtual bool Fill(void* out, std::size_t n) const = 0;
};

// The operating system's source.
const RandomSource& SystemRandomSource();

// Makes source the one FillRandom draws from; nullptr restores the system's. Tests only.
void InstallRandomSource(const RandomSource* source);

// Fills the n bytes at out from the installed source, or the system's when none is.
// False when the source fails. out may be null when n is 0.
bool FillRandom(void* out, std::size_t n);

}  // namespace kri::platform

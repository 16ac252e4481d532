// GnuPG's default message of the 1 KiB body pgp_tag_bench.cpp encrypts, under the pass
// phrase "benchmark phrase": written by GnuPG 2.2.40 with `gpg --symmetric --armor` and
// nothing else, so AES-256, iterated and salted SHA-1 with the largest count (65,011,712
// bytes), ZIP compression and integrity protection.
#pragma once

inline constexpr char kGnuPgDefault1k[] = R"(
-----BEGIN PGP MESSAGE-----

jA0ECQMC4YedMBqCLRT/0nkBDuvPrvsh6M62lqcorWPrRL/rlrit+J6SzyEb6wXy
1IHQAWcaZI0SnyVYxDoGOdySP4Up7i9x9rFBsPgaFMtiP2pY3uAGG5RxJEepNKff
b+U3pBsLx1jD2vCM6y3pBvzRMT9XnoAja3DxlFvb2fvyeAZa/VAipKRP
=fzd8
-----END PGP MESSAGE-----
)";

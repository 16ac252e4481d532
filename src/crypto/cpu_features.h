// What the processor offers the crypto engines, asked once through cpuid: the SHA
// extensions (with the SSSE3 and SSE4.1 they build on) and the AES instructions. Every
// answer is false on processors other than x86 and in builds for them.
//
// Thread rules: safe from any thread; the answers never change.
#pragma once

namespace kri {

bool CpuHasShaExtensions();
bool CpuHasAesInstructions();

}  // namespace kri

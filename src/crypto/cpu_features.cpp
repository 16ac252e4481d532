/*
 * Reads the cpuid feature bits once, on the first question, and answers both queries from the
 * stored result.
 */
#include "crypto/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kri {
namespace {

struct Features {
    bool sha = false;
    bool aes = false;
};

Features Ask() {
    Features features;
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return features;
    const bool ssse3 = (ecx & (1u << 9)) != 0;
    const bool sse41 = (ecx & (1u << 19)) != 0;
    features.aes = (ecx & (1u << 25)) != 0 && sse41;
    // Leaf 7 may be read only if the processor reports it. The call overwrites ecx, so ssse3 and
    // sse41 have to be taken before it.
    if (__get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        features.sha = (ebx & (1u << 29)) != 0 && ssse3 && sse41;
    }
#endif
    return features;
}

const Features& Known() {
    static const Features features = Ask();
    return features;
}

}  // namespace

bool CpuHasShaExtensions() { return Known().sha; }

bool CpuHasAesInstructions() { return Known().aes; }

}  // namespace kri

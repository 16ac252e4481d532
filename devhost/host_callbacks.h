// The four entries the host puts into every request block: the server callback, the
// database callback and the allocator pair. Each callback finds its CallContext through
// the context value, looks the service code up in its table and answers with the
// conventions of the host protocol.
//
// Thread rules: the entries keep no state of their own; the module may call them from any
// thread that the host called it on, concurrently. Nothing thrown inside ever reaches the
// module: a failure is a result code.
#pragma once

#include "host/request.h"

namespace devhost {

extern "C" {
std::uint32_t KRI_HOSTCALL HostServerCallback(KRIWord context, KRIWord code, KRIWord p1, KRIWord p2,
                                              KRIWord p3, KRIWord p4, KRIWord p5);
std::uint32_t KRI_HOSTCALL HostDatabaseCallback(KRIWord context, KRIWord code, KRIWord p1,
                                                KRIWord p2, KRIWord p3, KRIWord p4, KRIWord p5,
                                                KRIWord p6);
void* KRI_HOSTCALL HostAllocate(KRIWord byteCount);
void KRI_HOSTCALL HostRelease(void* block);
}

}  // namespace devhost

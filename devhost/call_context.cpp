/*
 * Closes the handles left in openDatabases as the call's context ends.
 */
#include "call_context.h"

namespace devhost {

CallContext::~CallContext() {
    for (std::uint32_t handle : openDatabases) services.records.Close(handle);
}

}  // namespace devhost

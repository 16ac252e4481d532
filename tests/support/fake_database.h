// FakeDatabase: what answers the database callback of a FakeHost. Without one installed
// the fake host records every database call and fails it with 'MUnk'.
//
// Thread rules: called only from the thread that calls the module, one call at a time.
#pragma once

#include <cstdint>

#include "support/call_arguments.h"

namespace kri::test {

class FakeDatabase {
 public:
    virtual ~FakeDatabase() = default;

    // Answers one database call. `arguments` holds p1..p6; decode every argument the code
    // uses with it before answering, so the call is recorded and checked. After Serve the
    // host checks that the slots left unread are 0, and fails the call when any decoder
    // found a violation.
    virtual std::uint32_t Serve(std::uint32_t code, CallArguments& arguments) = 0;
};

}  // namespace kri::test

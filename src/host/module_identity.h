// What the module tells the host about itself at 'MIni': its name, version, author, the
// address of its version-tracking service, and the key of its administration action.
//
// Thread rules: the action key is replaced only while 'MIni' and 'MTrm' run, when no other
// event is served; everything else is constant.
#pragma once

#include "foundation/name_key.h"

namespace kri::module {

inline constexpr const char* kName = "Quillet";
// The project version of the top-level CMakeLists.txt, handed in as a compile definition.
inline constexpr const char* kVersion = QUILLET_VERSION;
inline constexpr const char* kAuthor = "Ondrell Software, Inc.";
inline constexpr const char* kVersionTracker = "https://quillet.example/versions";
inline constexpr const char* kActionName = "SendMail";

// "SendMail" until the host names the action otherwise at registration.
KRINameKey& ActionKey();

// Puts back the "SendMail" key made at load in the C runtime's memory, releasing the
// name the host chose, which lives in the host's memory: once 'MTrm' is answered the
// server may drop its allocator before it unloads the module.
void RestoreActionKey();

}  // namespace kri::module

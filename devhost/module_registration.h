// ModuleRegistration: what the module told the host about itself at 'MIni': its name,
// version, author, version-tracker address, the tags it serves and its administration
// action.
//
// Thread rules: written only during 'MIni', before the host serves any request; read-only
// afterwards, so concurrent reads need no lock.
#pragma once

#include <string>

#include "tag_names.h"

namespace devhost {

struct ModuleRegistration {
    std::string name;
    std::string version;
    std::string author;
    std::string versionTracker;
    TagNames tags;
    std::string actionName;  // empty: the module registered none
};

}  // namespace devhost

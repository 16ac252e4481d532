// HostServices: the shared parts of the host that the callbacks reach from every call:
// the log, the preference store, the record database, the site's folders and what the
// module registered.
//
// Thread rules: the members are thread-safe themselves (see each header); the struct is
// built once at start and only read afterwards.
#pragma once

#include <string>

#include "host_log.h"
#include "module_registration.h"
#include "preference_store.h"
#include "record_database.h"
#include "site_paths.h"

namespace devhost {

struct HostServices {
    HostLog& log;
    PreferenceStore& preferences;
    RecordDatabase& records;
    const SitePaths& paths;
    std::string region;
    ModuleRegistration registration;
};

}  // namespace devhost

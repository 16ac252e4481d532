// The administration handlers the entry dispatches to: the module's "SendMail" action
// ('MAct') and the preferences page ('MGPr' builds it, 'MSPr' saves it). A null handler
// means the piece is not part of this build; the entry then answers 0 and writes nothing.
//
// Thread rules: constant after load.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/kri_request.h"

namespace kri {

struct AdministrationHandlers {
    std::uint32_t (*action)(KRIRequest& request, KRIString& output);
    void (*buildPreferencesPage)(KRIRequest& request, KRIString& output);
    void (*savePreferencesPage)(KRIRequest& request);
};

const AdministrationHandlers& Administration();

}  // namespace kri

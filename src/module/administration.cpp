/*
 * Collects the module's action and preferences handlers in one constant table; both preferences
 * functions pass on the same TagTable(), so the page shown and the page saved cover the same tags.
 */
#include "module/administration.h"

#include "module/tag_table.h"
#include "tags/status_report_action.h"
#include "tags/tag_enablement_page.h"

namespace kri {
namespace {

void BuildPreferencesPage(KRIRequest& request, KRIString& output) {
    BuildTagEnablementPage(request, TagTable(), output);
}

void SavePreferencesPage(KRIRequest& request) { SaveTagEnablementPage(request, TagTable()); }

}  // namespace

const AdministrationHandlers& Administration() {
    static constexpr AdministrationHandlers kHandlers = {&ReceiveStatusReport, &BuildPreferencesPage,
                                                         &SavePreferencesPage};
    return kHandlers;
}

}  // namespace kri

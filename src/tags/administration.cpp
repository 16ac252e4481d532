/*
 * Hands every caller the same constant table of null handlers.
 */
#include "tags/administration.h"

namespace kri {

const AdministrationHandlers& Administration() {
    static constexpr AdministrationHandlers kHandlers = {nullptr, nullptr, nullptr};
    return kHandlers;
}

}  // namespace kri

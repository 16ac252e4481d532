#include "host/module_identity.h"

namespace kri::module {
namespace {

// Both made at load; the key shares the loaded one's text until the host renames it.
const KRINameKey loadedActionKey(kActionName, true);
KRINameKey actionKey = loadedActionKey;

}  // namespace

KRINameKey& ActionKey() { return actionKey; }

void RestoreActionKey() { actionKey = loadedActionKey; }

}  // namespace kri::module

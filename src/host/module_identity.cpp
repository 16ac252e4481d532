#include "host/module_identity.h"

namespace kri::module {
namespace {

KRINameKey actionKey(kActionName, true);

}  // namespace

KRINameKey& ActionKey() { return actionKey; }

}  // namespace kri::module

// Tag parameters read as numbers. They follow the host service calls: true when the
// parameter was found, the default when it was not, and no failure of their own: a text
// that is not a number still counts as found and gives the conversion's value for it.
//
// Thread rules: no state between calls; each call touches only its arguments and the
// request block of the current call.
#pragma once

#include <cstdint>

#include "foundation/decimal.h"
#include "foundation/name_key.h"
#include "host/request.h"

namespace kri {

// The value parsed as a base-10 integer (ParseInteger).
bool GetParameterInteger(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                         std::int32_t& out, std::int32_t fallback);

// The value's text read into out, which keeps its own precision and scale; a text that
// is not a number leaves out empty. Absent, out takes the fallback's value.
bool GetParameterDecimal(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                         KRIDecimal& out, const KRIDecimal& fallback);

}  // namespace kri

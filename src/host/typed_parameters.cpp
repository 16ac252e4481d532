#include "host/typed_parameters.h"

#include "foundation/text_utilities.h"
#include "host/host_calls.h"

namespace kri {

bool GetParameterInteger(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                         std::int32_t& out, std::int32_t fallback) {
    KRIString value;
    if (!GetParameter(request, name, occurrence, value, KRIString())) {
        out = fallback;
        return false;
    }
    out = ParseInteger(value, 10);
    return true;
}

bool GetParameterDecimal(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                         KRIDecimal& out, const KRIDecimal& fallback) {
    KRIString value;
    const bool found = GetParameter(request, name, occurrence, value, fallback.ToText());
    out = value;
    return found;
}

}  // namespace kri

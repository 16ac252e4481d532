// ExpandedTag: one tag of a page ready for the module: its parameters and body with every
// module tag inside them already replaced by that tag's output.
//
// Thread rules: a plain value owned by the request that renders the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "request_data.h"

namespace devhost {

struct ExpandedTag {
    std::string name;         // the registered spelling
    FormFields parameters;    // in page order, repeated names kept
    bool hasBody = false;
    std::string body;

    // The value of the occurrence-th parameter called name (any case), from 0.
    std::optional<std::string> Parameter(std::string_view name, std::uint32_t occurrence) const;
};

// The value of the occurrence-th field called name (exact case), from 0.
std::optional<std::string> FindField(const FormFields& fields, std::string_view name,
                                     std::uint32_t occurrence);

}  // namespace devhost

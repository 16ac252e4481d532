#include "expanded_tag.h"

#include "tag_names.h"

namespace devhost {

namespace {

template <typename Matches>
std::optional<std::string> FindOccurrence(const FormFields& fields, std::uint32_t occurrence,
                                          Matches matches) {
    for (const FormField& field : fields) {
        if (!matches(field.name)) continue;
        if (occurrence == 0) return field.value;
        --occurrence;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ExpandedTag::Parameter(std::string_view name,
                                                  std::uint32_t occurrence) const {
    return FindOccurrence(parameters, occurrence, [name](const std::string& candidate) {
        return EqualsIgnoringCase(candidate, name);
    });
}

std::optional<std::string> FindField(const FormFields& fields, std::string_view name,
                                     std::uint32_t occurrence) {
    return FindOccurrence(fields, occurrence,
                          [name](const std::string& candidate) { return candidate == name; });
}

}  // namespace devhost

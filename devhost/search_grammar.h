// The search texts of the record database ('MSEc'), parsed into a form that becomes
// parameterised SQL. The grammar knows exactly what the module sends:
//
//   search := blank*                                  every record
//           | blank* field blank* "=" blank* literal blank*
//   field  := one or more of letters, digits, blank, '_' and '-' (outer blanks dropped)
//   literal:= "'" { any byte but "'" | "''" } "'"      '' stands for one quote
//
// Anything else (other operators, AND/OR, a second condition, unbalanced quotes, text
// after the literal) is refused. The field must also exist in the database; the caller
// checks that before the name becomes a quoted identifier.
//
// Thread rules: pure function.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devhost {

struct SearchQuery {
    bool matchAll = true;  // false: the one condition below
    std::string field;
    std::string value;
};

std::optional<SearchQuery> ParseSearch(std::string_view text);

}  // namespace devhost

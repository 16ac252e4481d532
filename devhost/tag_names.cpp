/*
 * Keeps registered names in a list searched linearly, folding only A to Z, independent of locale.
 */
#include "tag_names.h"

#include <algorithm>

namespace devhost {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

void TagNames::Add(std::string_view name) {
    // Empty names are dropped, and the first spelling wins: after "Date", adding "DATE" changes
    // nothing.
    if (!name.empty() && Find(name) == nullptr) names_.emplace_back(name);
}

// The pointer refers into names_, so a later Add may invalidate it.
const std::string* TagNames::Find(std::string_view name) const {
    for (const std::string& known : names_) {
        if (EqualsIgnoringCase(known, name)) return &known;
    }
    return nullptr;
}

}  // namespace devhost

// TagNames: the set of tag names the module registered, looked up without regard to the
// case of ASCII letters. A lookup answers with the name as it was registered, so the host
// always speaks of a tag by its one canonical spelling whatever case a page used.
//
// Thread rules: filled while the module registers ('MIni', before serving starts), then
// only read; concurrent reads are safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace devhost {

class TagNames {
public:
    // Adds a name; a name already present (in any case) is kept once.
    void Add(std::string_view name);

    // The registered spelling of name, or nullptr when the module did not register it.
    const std::string* Find(std::string_view name) const;

    const std::vector<std::string>& All() const { return names_; }

private:
    std::vector<std::string> names_;
};

// The ASCII letter c in lower case; every other byte as it is.
char LowerAscii(char c);

// True when a and b are equal without regard to the case of ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace devhost

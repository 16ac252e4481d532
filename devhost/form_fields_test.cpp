#include "form_fields.h"

#include <gtest/gtest.h>

namespace devhost {
namespace {

std::string Show(const FormFields& fields) {
    std::string text;
    for (const FormField& f : fields) text += "[" + f.name + "=" + f.value + "]";
    return text;
}

TEST(FormFields, UrlEncodedTable) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a=1&b=2", "[a=1][b=2]"},
        {"x=1&x=2&x=3", "[x=1][x=2][x=3]"},
        {"a+b=c+d", "[a b=c d]"},
        {"q=%3Cb%3E%26%25", "[q=<b>&%]"},
        {"bad=%zz%4", "[bad=%zz%4]"},
        {"flag&&=v&n=", "[flag=][=v][n=]"},
        {"nul=%00x", "[nul=\0x]"s},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Show(ParseUrlEncoded(text)), shown) << text;
}

}  // namespace
}  // namespace devhost

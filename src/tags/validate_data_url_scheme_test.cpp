// The scheme a browser reads in an attribute: one row per way of writing a refused scheme
// so that it still runs, and per text that only looks like one.
#include "tags/validate_data_url_scheme.h"

#include <gtest/gtest.h>

#include <string>

namespace kri {
namespace {

using namespace std::string_literals;

// Each row goes straight to NamesScriptScheme, with no host or module between.
TEST(ValidateDataUrlScheme, ReadsTheSchemeAsABrowserDoes) {
    struct Case {
        const char* name;
        // A std::string rather than a C string, because one row starts with a NUL byte and another
        // is built at run time.
        std::string text;
        bool script;
    };
    // Digits are taken as far as they go: "&#58alert" stops at 'a' and gives 58, the colon, while
    // "&#x3Aalert" also takes the 'a' of "alert" and gives 0x3AA, which is no ASCII character.
    // Tabs and line breaks vanish anywhere, but a space only before the first kept character, so
    // "java&#32;script:" is not refused. The 10000 tabs show that dropped bytes do not use up the
    // eleven characters the reader keeps. The non-ASCII literal is split in two because the escape
    // \xB5 would otherwise swallow the 'a' after it.
    const Case cases[] = {
        {"plain", "javascript:alert(1)", true},
        {"capitals", "JaVaScRiPt:alert(1)", true},
        {"vbscript", "vbscript:msgbox(1)", true},
        {"data", "data:text/html,x", true},
        {"named colon", "javascript&colon;alert(1)", true},
        {"named tab inside", "java&Tab;script:alert(1)", true},
        {"named line feed inside", "java&NewLine;script:alert(1)", true},
        {"named colon after data", "data&colon;text/html,x", true},
        {"decimal letter", "&#106;avascript:alert(1)", true},
        {"decimal without its semicolon", "&#106avascript:alert(1)", true},
        {"decimal with leading zeros", "&#0000106;avascript:alert(1)", true},
        {"hexadecimal letter", "&#x6A;avascript:alert(1)", true},
        {"hexadecimal in capitals", "&#X6a;avascript:alert(1)", true},
        {"decimal colon without its semicolon", "javascript&#58alert(1)", true},
        {"hexadecimal digits run on", "javascript&#x3Aalert(1)", false},
        {"decimal tab and carriage return", "ja&#9;va&#13;script:alert(1)", true},
        {"leading control byte", "\x01javascript:alert(1)", true},
        {"leading NUL byte", "\0javascript:alert(1)"s, true},
        {"leading spaces by reference", "&#32;&#x20;javascript:alert(1)", true},
        {"raw tab and line break", "java\tscr\nipt:alert(1)", true},
        {"many dropped bytes", "j" + std::string(10000, '\t') + "avascript:x", true},
        {"http", "http://example.com/", false},
        {"query with ampersands", "http://a.b/?a=1&b=2", false},
        {"query with an escaped ampersand", "http://a.b/?a=1&amp;b=2", false},
        {"named colon without its semicolon", "javascript&colon alert(1)", false},
        {"unknown name", "javascript&colonx;alert(1)", false},
        {"name in the wrong case", "java&tab;script:alert(1)", false},
        {"encoded ampersand is not decoded twice", "&amp;#106;avascript:alert(1)", false},
        {"space inside the scheme", "java&#32;script:alert(1)", false},
        {"NUL by reference is no letter", "java&#0;script:alert(1)", false},
        {"reference beyond Unicode", "&#x110000;avascript:x", false},
        {"huge reference", "&#99999999999999999999;avascript:x", false},
        {"non-ASCII letter", "\xC4\xB5" "avascript:x", false},
        {"a scheme of its own", "javascripts:x", false},
        {"script later in the text", "http://a.b/javascript:x", false},
        {"lone ampersand and hash", "&#;&#x;&", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        // The length is passed explicitly, so that a NUL byte does not end the text.
        EXPECT_EQ(NamesScriptScheme(KRIString(c.text.data(), std::uint32_t(c.text.size()))),
                  c.script)
            << c.name;
    }
}

}  // namespace
}  // namespace kri

#include "tags/html_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace kri {
namespace {

TEST(HtmlEscape, Table) {
    struct Case {
        const char* name;
        std::string text, escaped;
    } cases[] = {
        {"plain text stays", "Hello, world", "Hello, world"},
        {"markup", "<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
        {"quotes and ampersand", "a\"b'c&d", "a&quot;b&#39;c&amp;d"},
        {"already escaped is escaped again", "&lt;", "&amp;lt;"},
        {"NUL and high bytes stay", std::string("a\0\xE9", 3), std::string("a\0\xE9", 3)},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        const KRIString out = HtmlEscaped(KRIString(c.text.data(), std::uint32_t(c.text.size())));
        EXPECT_EQ(std::string(out.CStr(), out.Length()), c.escaped) << c.name;
    }
}

}  // namespace
}  // namespace kri

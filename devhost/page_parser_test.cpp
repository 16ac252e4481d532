/*
 * Feeds page texts to ParsePage and compares the resulting tree, flattened by DumpFragment, with
 * an expected string. A table covers single constructs such as quoting, bodies, tags in values and
 * stop marks, while two further tests build large pages in a loop for the nesting limit and for
 * unclosed headers. All of them use the same small set of registered names, so a name outside that
 * set has to come back as text.
 */
#include "page_parser.h"

#include <gtest/gtest.h>

namespace devhost {
namespace {

// kriStop is not added here, because the parser matches the stop mark itself before it looks at
// registered names.
TagNames RegisteredTags() {
    TagNames tags;
    for (const char* name : {"kriButton", "kriPostArgument", "kriValidateData", "kriPGP"})
        tags.Add(name);
    return tags;
}

// One table row: name only labels a failure, page is the input and dump is the exact string
// expected.
struct ParseCase {
    const char* name;
    const char* page;
    const char* dump;
};

TEST(PageParser, TableOfPages) {
    // A tag is dumped in its registered spelling while its parameter names keep the page's case,
    // so KRIBUTTON NAME=go is expected as kriButton{NAME=t(go)}. An empty body shows as [] and a
    // tag without a body shows no brackets at all.
    const ParseCase cases[] = {
        {"plain text", "<p>hello</p>", "t(<p>hello</p>)"},
        {"empty page", "", ""},
        {"no parameters", "a<kriButton>b", "t(a)kriButton{}t(b)"},
        {"double quotes", "<kriButton name=\"go\">", "kriButton{name=t(go)}"},
        {"single quotes", "<kriButton value='Go on'>", "kriButton{value=t(Go on)}"},
        {"bare value", "<kriButton name=go value=Go>", "kriButton{name=t(go);value=t(Go)}"},
        {"spaces around equals", "<kriButton name = \"go\" >", "kriButton{name=t(go)}"},
        {"name without value", "<kriButton flag name=x>", "kriButton{flag=;name=t(x)}"},
        {"empty quoted value", "<kriButton name=\"\">", "kriButton{name=}"},
        {"quote of the other kind inside", "<kriButton value=\"it's\">",
         "kriButton{value=t(it's)}"},
        {"'>' inside quotes", "<kriButton value=\"a>b\">", "kriButton{value=t(a>b)}"},
        {"repeated parameters keep order", "<kriPostArgument to=a cc=x to=b to=c>",
         "kriPostArgument{to=t(a);cc=t(x);to=t(b);to=t(c)}"},
        {"tag name in capitals", "<KRIBUTTON NAME=go>", "kriButton{NAME=t(go)}"},
        {"tag name in mixed case", "<KriButton>", "kriButton{}"},
        {"unregistered name is text", "<kriOther a=1><b>", "t(<kriOther a=1><b>)"},
        {"longer name is not the tag", "<kriButtonX>", "t(<kriButtonX>)"},
        {"unclosed tag is text", "x<kriButton name=go", "t(x<kriButton name=go)"},
        {"unclosed quote is text", "<kriButton name=\"go>rest", "t(<kriButton name=\"go>rest)"},
        {"body up to the closing tag", "<kriPGP mode=e>secret</kriPGP>!",
         "kriPGP{mode=t(e)}[t(secret)]t(!)"},
        {"closing tag in other case", "<kriPGP>x</KRIPGP >", "kriPGP{}[t(x)]"},
        {"empty body", "<kriPGP></kriPGP>", "kriPGP{}[]"},
        {"no closing tag means no body", "<kriPGP>text", "kriPGP{}t(text)"},
        {"self-closed tag has no body", "<kriPGP/>a</kriPGP>", "kriPGP{}t(a</kriPGP>)"},
        {"nested same-name bodies", "<kriPGP>a<kriPGP>b</kriPGP>c</kriPGP>",
         "kriPGP{}[t(a)kriPGP{}[t(b)]t(c)]"},
        {"tags inside a body", "<kriPGP>x<kriButton>y</kriPGP>", "kriPGP{}[t(x)kriButton{}t(y)]"},
        {"tag in a value, other quotes",
         "<kriValidateData data=\"<kriPostArgument name='age'>\" type=integer>",
         "kriValidateData{data=kriPostArgument{name=t(age)};type=t(integer)}"},
        {"tag in a value, same quotes", "<kriValidateData data=\"<kriPostArgument name=\"age\">\">",
         "kriValidateData{data=kriPostArgument{name=t(age)}}"},
        {"tag in a bare value", "<kriValidateData data=<kriPostArgument name=age> type=real>",
         "kriValidateData{data=kriPostArgument{name=t(age)};type=t(real)}"},
        {"text around a tag in a value", "<kriButton value=\"[<kriPostArgument name=n>]\">",
         "kriButton{value=t([)kriPostArgument{name=t(n)}t(])}"},
        {"stop mark", "a<kriStop>b", "t(a)STOPt(b)"},
        {"stop mark in capitals", "<KRISTOP >", "STOP"},
        {"stop mark inside a body", "<kriPGP>a<kriStop></kriPGP>", "kriPGP{}[t(a)STOP]"},
        {"stray equals is skipped", "<kriButton = name=x>", "kriButton{name=t(x)}"},
        {"'<' followed by nothing", "a<", "t(a<)"},
    };
    TagNames tags = RegisteredTags();
    for (const ParseCase& c : cases) {
        // EXPECT_EQ does not end the test, so one run reports every row that differs.
        EXPECT_EQ(DumpFragment(ParsePage(c.page, tags)), c.dump) << c.name << ": " << c.page;
    }
}

// With a limit of 32 the page has 37 openings. Those met at depths 0 to 31 become tags; the body
// parsed at depth 32 keeps the other five openings, the word core and five closings as one text
// node.
TEST(PageParser, NestingBeyondTheLimitStaysText) {
    std::string page;
    for (int i = 0; i < kMaxNesting + 5; ++i) page += "<kriPGP>";
    page += "core";
    for (int i = 0; i < kMaxNesting + 5; ++i) page += "</kriPGP>";
    std::string dump = DumpFragment(ParsePage(page, RegisteredTags()));
    EXPECT_NE(dump.find("t(<kriPGP>"), std::string::npos);
    EXPECT_NE(dump.find("core"), std::string::npos);
}

// The page holds no '>', so no header ever closes, each tag stays text and ParseRange does not
// recurse. The assertion asks only for some output; the main result is that the call returns.
TEST(PageParser, DeeplyNestedValuesDoNotRecurseWithoutBound) {
    std::string page;
    for (int i = 0; i < 10000; ++i) page += "<kriButton value=";
    std::string dump = DumpFragment(ParsePage(page, RegisteredTags()));
    EXPECT_FALSE(dump.empty());
}

}  // namespace
}  // namespace devhost

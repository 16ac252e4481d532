/*
 * Parses small pages, renders them with Describe as the runner and checks both the HTML and the
 * stopped flag. Since Describe prints the values and body it receives, the expected strings show
 * that inner tags were expanded before the outer one ran.
 */
#include "page_renderer.h"

#include <gtest/gtest.h>

namespace devhost {
namespace {

// Shows each tag as "name(p=v,...)[body]"; the tag kriStopper gives back a stop mark.
std::string Describe(const ExpandedTag& tag) {
    // The capitals check that the mark is found in any case; "after" must not reach the page.
    if (tag.name == "kriStopper") return "before<KRISTOP>after";
    std::string text = tag.name + "(";
    for (const FormField& p : tag.parameters) text += p.name + "=" + p.value + ",";
    text += ")";
    if (tag.hasBody) text += "[" + tag.body + "]";
    return text;
}

struct RenderCase {
    const char* name;
    const char* page;
    const char* html;
    bool stopped;
};

TEST(PageRenderer, ExpandsInnerTagsFirstAndStops) {
    // Describe puts a comma after each parameter, the last included, so the inner kriEcho(w=2,)
    // becomes the outer value and gives kriEcho(v=kriEcho(w=2,),).
    const RenderCase cases[] = {
        {"plain", "a<kriEcho x=1>b", "akriEcho(x=1,)b", false},
        {"tag in a value runs first", "<kriEcho v='<kriEcho w=2>'>", "kriEcho(v=kriEcho(w=2,),)",
         false},
        {"tag in a body runs first", "<kriEcho>x<kriEcho>y</kriEcho>z</kriEcho>",
         "kriEcho()[xkriEcho()[y]z]", false},
        {"stop mark in the page", "a<kriStop>b<kriEcho>", "a", true},
        {"stop in a tag's output keeps what came before it", "a<kriStopper>b", "abefore", true},
        {"stop in a value ends the page before the tag", "a<kriEcho v=\"<kriStopper>\">b", "a",
         true},
        {"stop in a body ends the page before the tag", "a<kriEcho><kriStopper></kriEcho>b", "a",
         true},
    };
    TagNames tags;
    tags.Add("kriEcho");
    tags.Add("kriStopper");
    for (const RenderCase& c : cases) {
        RenderedPage rendered = RenderPage(ParsePage(c.page, tags), Describe);
        EXPECT_EQ(rendered.html, c.html) << c.name;
        EXPECT_EQ(rendered.stopped, c.stopped) << c.name;
    }
}

}  // namespace
}  // namespace devhost

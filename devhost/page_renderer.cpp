/*
 * Turns a parsed page into HTML by a recursive walk that collects output in a RenderedPage. Each
 * parameter value and each body is rendered into a RenderedPage of its own, and the finished
 * strings go to the runner as an ExpandedTag. The stopped flag travels the other way: a level that
 * sees it set below sets its own and returns at once.
 */
#include "page_renderer.h"

#include <algorithm>
#include <string_view>

#include "tag_names.h"

namespace devhost {

namespace {

constexpr std::string_view kStopMark = "<kriStop>";

// Where "<kriStop>" (any case) starts in text, or npos.
std::size_t FindStop(std::string_view text) {
    auto at = std::search(text.begin(), text.end(), kStopMark.begin(), kStopMark.end(),
                          [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
    return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

// Appends text, cut at a stop mark; true when one was found.
bool AppendUntilStop(RenderedPage& page, std::string_view text) {
    // With no mark, stop is npos and substr(0, npos) appends the whole text.
    std::size_t stop = FindStop(text);
    page.html.append(text.substr(0, stop));
    return stop != std::string_view::npos;
}

void Render(const PageFragment& fragment, const TagRunner& runTag, RenderedPage& page) {
    for (const PageNode& node : fragment) {
        if (node.kind == PageNode::Kind::kText) {
            page.html += node.text;
            continue;
        }
        if (node.kind == PageNode::Kind::kStop) {
            page.stopped = true;
            return;
        }
        ExpandedTag tag;
        tag.name = node.tag.name;
        tag.hasBody = node.tag.hasBody;
        for (const TagParameter& parameter : node.tag.parameters) {
            RenderedPage value;
            Render(parameter.value, runTag, value);
            // What the value produced before the stop is dropped with it, and the enclosing tag is
            // not run.
            if (value.stopped) {
                page.stopped = true;
                return;
            }
            tag.parameters.push_back(FormField{parameter.name, std::move(value.html)});
        }
        RenderedPage body;
        // A tag without a body has an empty fragment here, so this adds nothing and hasBody alone
        // tells the two cases apart.
        Render(node.tag.body, runTag, body);
        if (body.stopped) {
            page.stopped = true;
            return;
        }
        tag.body = std::move(body.html);
        if (AppendUntilStop(page, runTag(tag))) {
            page.stopped = true;
            return;
        }
    }
}

}  // namespace

RenderedPage RenderPage(const PageFragment& fragment, const TagRunner& runTag) {
    RenderedPage page;
    Render(fragment, runTag, page);
    return page;
}

}  // namespace devhost

// The page renderer: walks a parsed page, expands the module tags inside each tag's
// parameter values and body first, runs the tag and puts what it gives back in its
// place. A stop mark in the page, or "<kriStop>" in what a tag gave back, ends the page
// there: nothing after it is run or sent.
//
// Thread rules: pure over its arguments; the runner is called on the calling thread.
#pragma once

#include <functional>
#include <string>

#include "expanded_tag.h"
#include "page_parser.h"

namespace devhost {

// Runs one tag and returns the HTML that takes its place.
using TagRunner = std::function<std::string(const ExpandedTag&)>;

struct RenderedPage {
    std::string html;
    bool stopped = false;
};

RenderedPage RenderPage(const PageFragment& page, const TagRunner& runTag);

}  // namespace devhost

// Fuzzes the page parser and the renderer with arbitrary page texts. Besides what the
// sanitizers catch (out-of-bounds reads, deep recursion), it checks two properties:
//   - a page in which nothing was recognised comes back as the same text;
//   - rendering with tags that give back nothing never yields more text than the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "page_parser.h"
#include "page_renderer.h"

namespace {

const devhost::TagNames& Tags() {
    static const devhost::TagNames tags = [] {
        devhost::TagNames names;
        for (const char* name : {"kriButton", "kriPGP", "kriPostArgument", "kriValidateData"})
            names.Add(name);
        return names;
    }();
    return tags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view page(reinterpret_cast<const char*>(data), size);
    devhost::PageFragment fragment = devhost::ParsePage(page, Tags());
    devhost::DumpFragment(fragment);
    bool onlyText = fragment.size() <= 1 &&
                    (fragment.empty() || fragment.front().kind == devhost::PageNode::Kind::kText);
    if (onlyText && (fragment.empty() ? !page.empty() : fragment.front().text != page))
        std::abort();
    devhost::RenderedPage rendered =
        devhost::RenderPage(fragment, [](const devhost::ExpandedTag&) { return std::string(); });
    if (rendered.html.size() > page.size()) std::abort();
    return 0;
}

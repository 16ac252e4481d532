// The page parser: turns the text of an .html page into a tree of plain text, module tags
// and stop marks, ready for the renderer.
//
// Accepted forms:
//   <kriButton name="go" value='Go' flag other=bare>   parameters with double, single or no
//                                                      quotes; a name alone has an empty value
//   <kriPGP mode=encryptWithPhrase>text</kriPGP>       a matching closing tag (any case, nested
//                                                      tags of the same name counted) makes a body
//   <kriValidateData data="<kriPostArgument name="age">">
//                                                      a module tag inside a value is parsed as
//                                                      a tag of its own, whatever quotes it uses
//   <kriStop>                                          ends the page there
// Only names the module registered are tags (case-insensitive); every other '<' is text. A
// tag whose '>' is missing, or whose quoted value never closes, stays text. Nesting deeper
// than kMaxNesting levels stays text too, so a hostile page cannot exhaust the stack.
//
// Thread rules: pure functions over their arguments; safe to call from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tag_names.h"

namespace devhost {

struct PageNode;
using PageFragment = std::vector<PageNode>;

struct TagParameter {
    std::string name;    // as written in the page
    PageFragment value;  // may hold module tags, expanded before the tag runs
};

struct PageTag {
    std::string name;  // the registered spelling
    std::vector<TagParameter> parameters;
    bool hasBody = false;
    PageFragment body;
};

struct PageNode {
    enum class Kind { kText, kTag, kStop };
    Kind kind = Kind::kText;
    std::string text;  // kText only
    PageTag tag;       // kTag only
};

inline constexpr int kMaxNesting = 32;

PageFragment ParsePage(std::string_view text, const TagNames& tags);

// A compact, unambiguous picture of a fragment for tests and the fuzz target:
// text as "t(...)", a tag as "kriName{p=...;q=...}" with "[body]" when it has one, "STOP".
std::string DumpFragment(const PageFragment& fragment);

}  // namespace devhost

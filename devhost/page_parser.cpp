#include "page_parser.h"

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace devhost {

namespace {

constexpr std::string_view kStopName = "kriStop";

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// A tag's opening as found in the text: where its '>' ends and where its parameters are.
struct RawParameter {
    std::size_t nameBegin, nameEnd, valueBegin, valueEnd;
};

struct TagHeader {
    const std::string* name = nullptr;
    std::vector<RawParameter> parameters;
    std::size_t end = 0;  // one past '>'
    bool selfClosed = false;
};

// The parser works on ranges of one text. Before parsing it finds, right to left, where the
// header of every candidate tag ends, so a header that holds tags in its values reuses their
// results instead of scanning them again: each header is scanned once and hostile nesting
// costs no more than plain text.
class Parser {
public:
    Parser(std::string_view text, const TagNames& tags) : text_(text), tags_(tags) {
        std::vector<std::size_t> candidates;
        for (std::size_t pos = text_.find('<'); pos != std::string_view::npos;
             pos = text_.find('<', pos + 1)) {
            if (CandidateName(pos) != nullptr) candidates.push_back(pos);
        }
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            headerEnd_[*it] = ParameterListEnd(NameEnd(*it + 1));
        }
    }

    PageFragment ParseRange(std::size_t begin, std::size_t end, int depth) {
        PageFragment out;
        std::size_t textStart = begin;
        std::size_t pos = begin;
        while (pos < end) {
            std::size_t open = text_.find('<', pos);
            if (open == std::string_view::npos || open >= end) break;
            if (std::optional<std::size_t> stopEnd = MatchStop(open, end)) {
                AppendText(out, textStart, open);
                out.push_back(PageNode{PageNode::Kind::kStop, {}, {}});
                pos = textStart = *stopEnd;
                continue;
            }
            std::size_t headerEnd = KnownHeaderEnd(open);
            if (depth < kMaxNesting && headerEnd != 0 && headerEnd <= end) {
                TagHeader header;
                ScanHeader(open, header);
                AppendText(out, textStart, open);
                pos = textStart = AppendTag(out, header, end, depth);
                continue;
            }
            pos = open + 1;
        }
        AppendText(out, textStart, end);
        return out;
    }

private:
    void AppendText(PageFragment& out, std::size_t begin, std::size_t end) {
        if (begin >= end) return;
        if (!out.empty() && out.back().kind == PageNode::Kind::kText) {
            out.back().text.append(text_.substr(begin, end - begin));
            return;
        }
        out.push_back(
            PageNode{PageNode::Kind::kText, std::string(text_.substr(begin, end - begin)), {}});
    }

    // Adds the tag whose header was scanned; returns where the text after it starts.
    std::size_t AppendTag(PageFragment& out, const TagHeader& header, std::size_t end, int depth) {
        PageNode node;
        node.kind = PageNode::Kind::kTag;
        node.tag.name = *header.name;
        for (const RawParameter& raw : header.parameters) {
            node.tag.parameters.push_back(
                TagParameter{std::string(text_.substr(raw.nameBegin, raw.nameEnd - raw.nameBegin)),
                             ParseRange(raw.valueBegin, raw.valueEnd, depth + 1)});
        }
        std::size_t after = header.end;
        if (!header.selfClosed) {
            std::size_t closeBegin = 0;
            if (std::optional<std::size_t> closeEnd =
                    FindClose(*header.name, after, end, closeBegin)) {
                node.tag.hasBody = true;
                node.tag.body = ParseRange(after, closeBegin, depth + 1);
                after = *closeEnd;
            }
        }
        out.push_back(std::move(node));
        return after;
    }

    std::size_t KnownHeaderEnd(std::size_t open) const {
        auto found = headerEnd_.find(open);
        return found == headerEnd_.end() ? 0 : found->second;
    }

    std::size_t NameEnd(std::size_t pos) const {
        while (pos < text_.size() && IsNameChar(text_[pos])) ++pos;
        return pos;
    }

    std::size_t SkipSpace(std::size_t pos) const {
        while (pos < text_.size() && IsSpace(text_[pos])) ++pos;
        return pos;
    }

    bool EndsHeaderAt(std::size_t pos) const {
        return text_[pos] == '>' ||
               (text_[pos] == '/' && pos + 1 < text_.size() && text_[pos + 1] == '>');
    }

    // The registered name of a tag opening at open, or nullptr when none opens there.
    const std::string* CandidateName(std::size_t open) const {
        std::size_t nameEnd = NameEnd(open + 1);
        if (nameEnd == open + 1 || nameEnd >= text_.size()) return nullptr;
        char after = text_[nameEnd];
        if (!IsSpace(after) && after != '>' && after != '/') return nullptr;
        return tags_.Find(text_.substr(open + 1, nameEnd - open - 1));
    }

    // "<kriStop>" at open (any case, blanks allowed before '>'); returns one past '>'.
    std::optional<std::size_t> MatchStop(std::size_t open, std::size_t end) const {
        std::size_t nameEnd = NameEnd(open + 1);
        if (!EqualsIgnoringCase(text_.substr(open + 1, nameEnd - open - 1), kStopName)) return {};
        std::size_t close = SkipSpace(nameEnd);
        if (close < end && text_[close] == '/') close = SkipSpace(close + 1);
        if (close >= end || text_[close] != '>') return {};
        return close + 1;
    }

    // Where the header whose parameters start at pos ends (one past '>'), or 0 when it never
    // closes. Every position the walk passes is remembered with the answer, so headers that
    // share a tail (a header nested in a value and its neighbours) walk it only once.
    std::size_t ParameterListEnd(std::size_t pos) {
        std::vector<std::size_t> visited;
        std::size_t result = 0;
        TagHeader scratch;
        while (true) {
            pos = SkipSpace(pos);
            if (auto known = listEnd_.find(pos); known != listEnd_.end()) {
                result = known->second;
                break;
            }
            if (pos >= text_.size()) break;
            if (EndsHeaderAt(pos)) {
                result = pos + (text_[pos] == '/' ? 2 : 1);
                break;
            }
            visited.push_back(pos);
            std::optional<std::size_t> next = ScanParameter(pos, scratch);
            if (!next) break;
            scratch.parameters.clear();
            pos = *next;
        }
        for (std::size_t position : visited) listEnd_[position] = result;
        return result;
    }

    // Scans the header of the tag opening at open into header; false when it is not closed.
    bool ScanHeader(std::size_t open, TagHeader& header) const {
        header.name = CandidateName(open);
        if (header.name == nullptr) return false;
        std::size_t pos = NameEnd(open + 1);
        while (true) {
            pos = SkipSpace(pos);
            if (pos >= text_.size()) return false;
            if (EndsHeaderAt(pos)) {
                header.selfClosed = text_[pos] == '/';
                header.end = pos + (header.selfClosed ? 2 : 1);
                return true;
            }
            std::optional<std::size_t> next = ScanParameter(pos, header);
            if (!next) return false;
            pos = *next;
        }
    }

    // One "name", "name=value", "name='value'" or "name=\"value\"" at pos.
    std::optional<std::size_t> ScanParameter(std::size_t pos, TagHeader& header) const {
        RawParameter raw{pos, pos, 0, 0};
        while (pos < text_.size() && !IsSpace(text_[pos]) && text_[pos] != '=' &&
               !EndsHeaderAt(pos))
            ++pos;
        // A stray '=' without a name is skipped so the scan moves on.
        if (pos == raw.nameBegin) return pos + 1;
        raw.nameEnd = pos;
        std::size_t afterName = SkipSpace(pos);
        if (afterName >= text_.size() || text_[afterName] != '=') {
            raw.valueBegin = raw.valueEnd = pos;
            header.parameters.push_back(raw);
            return pos;
        }
        pos = SkipSpace(afterName + 1);
        if (pos >= text_.size()) return {};
        char quote = (text_[pos] == '"' || text_[pos] == '\'') ? text_[pos] : '\0';
        raw.valueBegin = quote != '\0' ? pos + 1 : pos;
        std::optional<std::size_t> valueEnd = ScanValue(raw.valueBegin, quote);
        if (!valueEnd) return {};
        raw.valueEnd = *valueEnd;
        header.parameters.push_back(raw);
        return quote != '\0' ? *valueEnd + 1 : *valueEnd;
    }

    // Finds the end of a value: the closing quote, or for a bare value (quote '\0') the first
    // blank or '>'. A module tag met on the way is skipped whole, whatever quotes it holds.
    std::optional<std::size_t> ScanValue(std::size_t pos, char quote) const {
        while (pos < text_.size()) {
            char c = text_[pos];
            if (quote != '\0' ? c == quote : (IsSpace(c) || c == '>')) return pos;
            std::size_t nestedEnd = c == '<' ? KnownHeaderEnd(pos) : 0;
            pos = nestedEnd != 0 ? nestedEnd : pos + 1;
        }
        if (quote == '\0') return pos;
        return {};
    }

    // The closing tag that matches an opening of name, counting nested openings of the same
    // name; sets closeBegin to its '<' and returns one past its '>'.
    std::optional<std::size_t> FindClose(const std::string& name, std::size_t pos, std::size_t end,
                                         std::size_t& closeBegin) const {
        int open = 1;
        while (pos < end) {
            std::size_t lt = text_.find('<', pos);
            if (lt == std::string_view::npos || lt >= end) return {};
            pos = lt + 1;
            bool closing = lt + 1 < end && text_[lt + 1] == '/';
            if (!closing) {
                if (KnownHeaderEnd(lt) != 0 && EqualsIgnoringCase(*CandidateName(lt), name)) ++open;
                continue;
            }
            std::size_t nameEnd = NameEnd(lt + 2);
            if (!EqualsIgnoringCase(text_.substr(lt + 2, nameEnd - lt - 2), name)) continue;
            std::size_t gt = SkipSpace(nameEnd);
            if (gt >= end || text_[gt] != '>') continue;
            if (--open == 0) {
                closeBegin = lt;
                return gt + 1;
            }
        }
        return {};
    }

    std::string_view text_;
    const TagNames& tags_;
    std::unordered_map<std::size_t, std::size_t>
        headerEnd_;  // '<' position -> one past '>', 0 if unclosed
    std::unordered_map<std::size_t, std::size_t> listEnd_;    // parameter start -> the same
};

void DumpInto(const PageFragment& fragment, std::string& out) {
    for (const PageNode& node : fragment) {
        switch (node.kind) {
            case PageNode::Kind::kText:
                out += "t(" + node.text + ")";
                break;
            case PageNode::Kind::kStop:
                out += "STOP";
                break;
            case PageNode::Kind::kTag:
                out += node.tag.name + "{";
                for (std::size_t i = 0; i < node.tag.parameters.size(); ++i) {
                    if (i > 0) out += ";";
                    out += node.tag.parameters[i].name + "=";
                    DumpInto(node.tag.parameters[i].value, out);
                }
                out += "}";
                if (node.tag.hasBody) {
                    out += "[";
                    DumpInto(node.tag.body, out);
                    out += "]";
                }
                break;
        }
    }
}

}  // namespace

PageFragment ParsePage(std::string_view text, const TagNames& tags) {
    Parser parser(text, tags);
    return parser.ParseRange(0, text.size(), 0);
}

std::string DumpFragment(const PageFragment& fragment) {
    std::string out;
    DumpInto(fragment, out);
    return out;
}

}  // namespace devhost

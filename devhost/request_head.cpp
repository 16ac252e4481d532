/*
 * Finds the end of a request head in a growing buffer and reads from the finished head how many
 * body bytes to collect. FindHeadEnd is called again as bytes arrive, with the caller keeping
 * searched between calls; BodyToCollect expects the complete head. Neither keeps state of its own.
 */
#include "request_head.h"

#include <charconv>

#include "tag_names.h"

namespace devhost {

namespace {

constexpr std::string_view kEnd = "\r\n\r\n";

// A carriage return is trimmed at the back only, because BodyToCollect splits lines at '\n' and
// leaves the '\r' on them.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::size_t FindHeadEnd(std::string_view received, std::size_t& searched) {
    // The end may straddle what was searched and what is new.
    std::size_t from = searched >= kEnd.size() - 1 ? searched - (kEnd.size() - 1) : 0;
    // With 26 bytes searched before, the search starts at 23, so three end bytes already received
    // are matched with a new fourth.
    std::size_t found = received.find(kEnd, from);
    searched = received.size();
    return found == std::string_view::npos ? kHeadNotEnded : found + kEnd.size();
}

std::optional<std::size_t> BodyToCollect(std::string_view head, std::size_t limit) {
    std::size_t length = 0;
    int lengths = 0;
    // Starting at the first line feed skips the request line, so a colon in its target is not
    // taken for a header.
    std::size_t start = head.find('\n');
    while (start != std::string_view::npos && start + 1 < head.size()) {
        std::size_t end = head.find('\n', start + 1);
        std::string_view line =
            head.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        // Must advance before the continue statements below, or a line without a colon would be
        // read forever.
        start = end;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        // Blanks before the colon are no part of the name to cpp-httplib's parser either.
        std::string_view name = Trimmed(line.substr(0, colon));
        std::string_view value = Trimmed(line.substr(colon + 1));
        if (EqualsIgnoringCase(name, "Transfer-Encoding") || EqualsIgnoringCase(name, "Expect"))
            return std::nullopt;
        if (!EqualsIgnoringCase(name, "Content-Length")) continue;
        // Parsing into an unsigned type refuses "-5", and a number too large is reported as an
        // error. The check of past refuses "5x", where parsing stops early.
        auto [past, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (error != std::errc() || past != value.data() + value.size()) return std::nullopt;
        ++lengths;
    }
    if (lengths == 0) return 0;
    // Two Content-Length lines are refused even when they agree.
    if (lengths == 1 && length <= limit) return length;
    return std::nullopt;
}

}  // namespace devhost

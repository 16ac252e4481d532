// The head of an HTTP request as it arrives: where it ends in the bytes received so far,
// and how much of the body the host collects with it before a request thread takes the
// request over. The head ends at the first empty line ("\r\n\r\n"), as cpp-httplib's
// parser reads it.
//
// Thread rules: pure functions.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace devhost {

inline constexpr std::size_t kHeadNotEnded = static_cast<std::size_t>(-1);

// The offset just past the empty line that ends the head in received, or kHeadNotEnded.
// searched is how far earlier calls on the same (growing) bytes looked; it is updated,
// so bytes that arrive one at a time are looked at once each.
std::size_t FindHeadEnd(std::string_view received, std::size_t& searched);

// The body bytes to collect with head: its Content-Length when there is exactly one, of
// at most limit, and the request neither chunks its body nor waits for "100 Continue"
// before sending it; 0 when the head names no body; nothing otherwise (the request
// thread then reads the body from the socket itself).
std::optional<std::size_t> BodyToCollect(std::string_view head, std::size_t limit);

}  // namespace devhost

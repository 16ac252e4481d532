#include "support/http_sink.h"

#include <cstdlib>
#include <sstream>

namespace kri::test {
namespace {

std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

HttpSink::Fields DecodeForm(const std::string& body) {
    HttpSink::Fields fields;
    std::istringstream pairs(body);
    for (std::string pair; std::getline(pairs, pair, '&');) {
        const std::size_t equals = pair.find('=');
        fields.emplace_back(Unescaped(pair.substr(0, equals)),
                            equals == std::string::npos ? "" : Unescaped(pair.substr(equals + 1)));
    }
    return fields;
}

HttpSink::HttpSink() { Start(); }

HttpSink::~HttpSink() { Stop(); }

void HttpSink::Serve(Connection& connection) {
    std::string line;
    if (!connection.ReadLine(line)) return;
    Request request;
    std::istringstream(line) >> request.method >> request.path;
    std::size_t length = 0;
    while (connection.ReadLine(line) && !line.empty()) {
        const std::string name = "content-length:";
        std::string lower;
        for (char c : line.substr(0, name.size())) lower += char(std::tolower(static_cast<unsigned char>(c)));
        if (lower == name) length = std::strtoul(line.c_str() + name.size(), nullptr, 10);
    }
    std::string body;
    if (length > 0 && !connection.Read(length, body)) return;
    request.fields = DecodeForm(body);
    received_.Add(request);
    connection.Write("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n");
}

}  // namespace kri::test

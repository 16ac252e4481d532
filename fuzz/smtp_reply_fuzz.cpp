// libFuzzer target for the SMTP reply reader: any bytes a server may send. Beyond
// crashes and reads outside the input, it checks what the strict reading promises:
//   - a complete reply is made of whole lines, each at most kMaxReplyLineBytes long,
//     at most kMaxReplyLines of them, each starting with the reply's three-digit code,
//     every line but the last marked "-" after it and the last one not;
//   - a complete reply is read the same without what follows it, and no shorter part
//     of it is complete or faulty;
//   - a fault is final: more bytes never make a faulty reply sound;
//   - bytes that are neither complete nor faulty stay within the bound of a reply;
//   - the code split of a complete reply agrees with the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/reply_parsing.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

kri::SmtpReplyScan Scan(const std::string& bytes) {
    return kri::ScanSmtpReply(bytes.data(), std::uint32_t(bytes.size()));
}

void CheckCompleteReply(const std::string& reply, const kri::SmtpReplyScan& scan) {
    const std::string code = reply.substr(0, 3);
    Require(IsDigit(code[0]) && IsDigit(code[1]) && IsDigit(code[2]));
    Require(std::stoi(code) == scan.code);
    std::uint32_t lines = 0;
    for (std::size_t start = 0; start < reply.size(); ++lines) {
        const std::size_t end = reply.find('\n', start);
        Require(end != std::string::npos);
        const std::string line = reply.substr(start, end - start);
        Require(line.size() + 1 <= kri::kMaxReplyLineBytes);
        Require(line.compare(0, 3, code) == 0);
        const bool last = end + 1 == reply.size();
        const bool marked = line.size() > 3 && line[3] == '-';
        Require(marked != last);
        start = end + 1;
    }
    Require(lines >= 1 && lines <= kri::kMaxReplyLines);
    const kri::ParsedReply parsed =
        kri::ParseReply(KRIString(reply.data(), std::uint32_t(reply.size())));
    Require(parsed.code == scan.code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const kri::SmtpReplyScan scan = Scan(bytes);
    Require(scan.length <= bytes.size());
    if (scan.fault != kri::ReplyFault::kNone) {
        Require(scan.length == 0);
        Require(Scan(bytes + "\r\n250 OK\r\n").fault == scan.fault);
        return 0;
    }
    if (scan.length == 0) {
        Require(bytes.size() < std::size_t(kri::kMaxReplyLines) * kri::kMaxReplyLineBytes);
        return 0;
    }
    const std::string reply = bytes.substr(0, scan.length);
    CheckCompleteReply(reply, scan);
    const kri::SmtpReplyScan alone = Scan(reply);
    Require(alone.length == scan.length && alone.code == scan.code &&
            alone.fault == kri::ReplyFault::kNone);
    for (const std::size_t cut : {reply.size() - 1, reply.size() / 2}) {
        const kri::SmtpReplyScan part = Scan(reply.substr(0, cut));
        Require(part.length == 0 && part.fault == kri::ReplyFault::kNone);
    }
    return 0;
}

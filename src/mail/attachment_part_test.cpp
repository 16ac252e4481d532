#include "mail/attachment_part.h"

#include <gtest/gtest.h>

#include <string>

#include "crypto/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TextOf;

std::string PartHeader(const std::string& name) {
    return "\r\n--Krivane_MIME_Multipart_Delimiter\r\n"
           "Content-Type: application/octet-stream; name=\"" +
           name +
           "\"\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment; filename=\"" +
           name + "\"\r\n\r\n";
}

std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(AttachmentPart, Table) {
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t length;
        std::string fileName, expected;
    };
    const Case cases[] = {
        {"known length", "ABC", 3, "a.txt", PartHeader("a.txt") + "QUJD"},
        {"unknown length", "ABC", -1, "a.txt", PartHeader("a.txt") + "QUJD"},
        {"58 bytes make two lines", std::string(58, 'x'), 58, "x.bin",
         PartHeader("x.bin") + Repeated("eHh4", 19) + "\r\neA=="},
        {"empty attachment", "", 0, "e", PartHeader("e")},
        {"line breaks and quotes in the name", "A", 1, "a\"\r\nb\\c", PartHeader("a___b_c") + "QQ=="},
        {"NUL in the name", "A", 1, std::string("a\0b.txt", 7), PartHeader("a_b.txt") + "QQ=="},
    };
    for (const Case& c : cases) {
        KRIStringSource source(TextOf(c.bytes));
        EXPECT_EQ(StdString(AttachmentPart(source, TextOf(c.fileName), c.length)), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace kri

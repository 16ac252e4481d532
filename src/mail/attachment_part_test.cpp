#include "mail/attachment_part.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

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
        {"line breaks and quotes in the name", "A", 1, "a\"\r\nb\\c",
         PartHeader("a___b_c") + "QQ=="},
        {"NUL in the name", "A", 1, std::string("a\0b.txt", 7), PartHeader("a_b.txt") + "QQ=="},
        {"a name that is not ASCII", "A", 1,
         "Gr\xC3\xBC\xC3\x9F"
         "e \"1\".txt",
         "\r\n--Krivane_MIME_Multipart_Delimiter\r\nContent-Type: application/octet-stream;\r\n"
         " name*=UTF-8''Gr%C3%BC%C3%9Fe%20_1_.txt\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: attachment;\r\n "
         "filename*=UTF-8''Gr%C3%BC%C3%9Fe%20_1_.txt\r\n\r\nQQ=="},
        {"a long ASCII name goes on a line of its own", "A", 1, std::string(40, 'n'),
         "\r\n--Krivane_MIME_Multipart_Delimiter\r\nContent-Type: application/octet-stream;\r\n "
         "name=\"" +
             std::string(40, 'n') +
             "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n"
             " filename=\"" +
             std::string(40, 'n') + "\"\r\n\r\nQQ=="},
    };
    for (const Case& c : cases) {
        KRIStringSource source(TextOf(c.bytes));
        EXPECT_EQ(StdString(AttachmentPart(source, TextOf(c.fileName), c.length)), c.expected)
            << c.name;
    }
}

// A long name that is not ASCII: numbered sections, none cutting an escape, every line
// within 76 characters, and the sections joined give the name's escaped bytes.
TEST(AttachmentPart, LongNamesGoInSections) {
    std::string name;
    for (int i = 0; i < 40; ++i) name += "\xC3\xA4";  // 40 times a-umlaut
    KRIStringSource source(TextOf("A"));
    const std::string part = StdString(AttachmentPart(source, TextOf(name), 1));
    std::string joined;
    std::size_t start = 0;
    for (std::size_t end; (end = part.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = part.substr(start, end - start);
        EXPECT_LE(line.size(), 76u) << line;
        const std::size_t equals = line.find("*=");
        if (line.rfind(" filename*", 0) == 0 && equals != std::string::npos)
            joined +=
                line.substr(equals + 2, line.size() - equals - 2 - (line.back() == ';' ? 1 : 0));
    }
    std::string escaped = "UTF-8''";
    for (int i = 0; i < 40; ++i) escaped += "%C3%A4";
    EXPECT_EQ(joined, escaped);
    EXPECT_NE(part.find(" filename*0*=UTF-8''%C3%A4"), std::string::npos);
    EXPECT_NE(part.find(" filename*4*="), std::string::npos);
}

}  // namespace
}  // namespace kri

// The SMTP driver: composes one message as the module does and delivers it with the
// SMTP conversation on this thread, for the Python tests of TLS, logins and message
// forms against real peers. Prints one line, "outcome: delivered" or "outcome: " and
// the outcome text, or with --measure-stack "stack <peak bytes> of <size>" before it.
//
//   smtp_driver --server FORM --from F --to T [--to T2 ...] [--cc C] [--reply-to R]
//               [--subject S] [--message TEXT] [--attach-text NAME=TEXT ...]
//               [--password-file PATH] [--ca-file PATH] [--timeout-ms MS] [--measure-stack]
//               [--hex]
//
// The password file is read whole, as the module reads it. With --hex (first) every
// value is given as the hexadecimal digits of its bytes, so that text that is not ASCII
// reaches the driver unchanged where the command line has a code page (Windows). Exit status 0 when
// the message was delivered, 1 when it failed, 2 for bad arguments.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/byte_source.h"
#include "mail/attachment_part.h"
#include "mail/email.h"
#include "mail/mail_fields.h"
#include "mail/mail_threads.h"
#include "mail/message_text.h"
#include "mail/smtp_conversation.h"
#include "platform/thread.h"

namespace {

struct Options {
    std::string server, from, replyTo, subject, message, passwordFile, caFile;
    std::vector<std::string> to, cc, attachments;
    std::uint32_t timeoutMs = 20000;
    bool measureStack = false;
    bool hex = false;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool FromHex(const std::string& digits, std::string& bytes) {
    if (digits.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += char(high * 16 + low);
    }
    return true;
}

KRIString Text(const std::string& bytes) {
    return KRIString(bytes.data(), std::uint32_t(bytes.size()));
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--measure-stack" || name == "--hex") {
            (name == "--hex" ? o.hex : o.measureStack) = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        if (o.hex && !FromHex(argv[i], value)) return false;
        if (name == "--server") o.server = value;
        else if (name == "--from") o.from = value;
        else if (name == "--to") o.to.push_back(value);
        else if (name == "--cc") o.cc.push_back(value);
        else if (name == "--reply-to") o.replyTo = value;
        else if (name == "--subject") o.subject = value;
        else if (name == "--message") o.message = value;
        else if (name == "--attach-text") o.attachments.push_back(value);
        else if (name == "--password-file") o.passwordFile = value;
        else if (name == "--ca-file") o.caFile = value;
        else if (name == "--timeout-ms") o.timeoutMs = std::uint32_t(std::atol(value.c_str()));
        else return false;
    }
    return !o.server.empty() && !o.to.empty();
}

std::string Joined(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& item : items) list += (list.empty() ? "" : ",") + item;
    return list;
}

KRIMailFields Fields(const Options& o) {
    KRIMailFields fields;
    fields.mailServer = Text(o.server);
    fields.from = Text(o.from);
    fields.replyTo = Text(o.replyTo);
    fields.to = Text(Joined(o.to));
    fields.cc = Text(Joined(o.cc));
    fields.subject = Text(o.subject);
    fields.message = Text(o.message);
    for (const std::string& attachment : o.attachments) {
        const std::size_t equals = attachment.find('=');
        const KRIString content = Text(attachment.substr(equals + 1));
        KRIStringSource source(content);
        fields.attachmentPart +=
            kri::AttachmentPart(source, Text(attachment.substr(0, equals)), -1);
    }
    return fields;
}

struct Delivery {
    KRIMailFields fields;
    kri::DeliveryOptions options;
    KRIString outcome;

    static void Run(void* argument) {
        Delivery& d = *static_cast<Delivery*>(argument);
        const KRIString data = kri::ComposeNewMessage(d.fields, kri::MailDateNow(KRIDecimal()));
        d.outcome = kri::DeliverBySmtp(d.fields.mailServer, d.fields.from,
                                       kri::RecipientList(d.fields), data, d.options);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(
            stderr, "smtp_driver: bad arguments (see the comment at the top of smtp_driver.cpp)\n");
        return 2;
    }
    kri::MailTimings timings;
    timings.connectTimeoutMs = timings.sendTimeoutMs = timings.replyTimeoutMs = o.timeoutMs;
    kri::SetMailTimings(timings);
    Delivery delivery;
    delivery.fields = Fields(o);
    if (!o.passwordFile.empty()) {
        std::ifstream in(o.passwordFile, std::ios::binary);
        const std::string password((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        delivery.options.password = Text(password);
    }
    delivery.options.caFile = Text(o.caFile);
    if (o.measureStack) {
        const std::size_t peak =
            kri::platform::MeasurePeakStackUse(&Delivery::Run, &delivery, KRIEmail::kStackBytes);
        std::printf("stack %zu of %zu\n", peak, KRIEmail::kStackBytes);
    } else {
        Delivery::Run(&delivery);
    }
    std::printf("outcome: %s\n",
                delivery.outcome.IsEmpty() ? "delivered" : delivery.outcome.CStr());
    return delivery.outcome.IsEmpty() ? 0 : 1;
}

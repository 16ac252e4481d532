// The mail driver: sends messages through KRIMailRequest as the kriSendMail tag does,
// for the Python tests and the benchmark, which run the peers and check what arrives.
// It waits until every mail thread has ended before it exits.
//
//   mail_driver --server HOST:PORT --from F --to T [--to T2 ...] [--cc C] [--bcc B]
//               [--reply-to R] [--subject S] [--message TEXT] [--gmt-offset H]
//               [--attach NAME=PATH ...] [--attach-text TEXT ...]
//               [--log-folder DIR] [--report URL] [--resend NAME] [--count N]
//               [--module-folder DIR [--password-file LOCATION] [--ca-file LOCATION]]
//               [--connect-timeout-ms MS] [--send-timeout-ms MS]
//               [--reply-timeout-ms MS] [--retry-pause-ms MS] [--wait-ms MS]
//               [--measure-stack] [--hold] [--stop-after-ms MS]
//   mail_driver --resume --log-folder DIR [--connect-timeout-ms MS] [--send-timeout-ms MS]
//               [--reply-timeout-ms MS] [--retry-pause-ms MS] [--wait-ms MS]
//
// With --count N the N messages are handed over at once, the subject of each ending in
// " #<index>"; it prints "queued N" once all are. --measure-stack delivers one message
// on a thread with the mail stack size and prints "stack <peak bytes> of <size>"
// instead. --hold then waits for ever (for a test to kill it). --stop-after-ms MS stops
// the mail work MS ms after the start as unloading does (its network waits cut short)
// instead of waiting for it to end by itself, and prints "stopped in <ms> ms". --resume
// sends nothing and delivers what the outbox of the log folder holds. Exit status 0 when
// every message was accepted and every delivery ended in time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "foundation/byte_source.h"
#include "mail/delivery_pool.h"
#include "mail/email.h"
#include "mail/mail_request.h"
#include "mail/mail_threads.h"
#include "platform/thread.h"

namespace {

// A byte source over bytes held in memory (attachments may hold NUL bytes).
class BytesSource : public KRIByteSource {
 public:
    explicit BytesSource(std::string bytes) : bytes_(std::move(bytes)) {}
    bool Next(std::uint8_t& byte) override {
        if (at_ == bytes_.size()) return false;
        byte = std::uint8_t(bytes_[at_++]);
        return true;
    }
    std::uint32_t Read(std::uint8_t* out, std::uint32_t count) override {
        const std::size_t n = std::min<std::size_t>(count, bytes_.size() - at_);
        std::memcpy(out, bytes_.data() + at_, n);
        at_ += n;
        return std::uint32_t(n);
    }

 private:
    std::string bytes_;
    std::size_t at_ = 0;
};

struct Attachment {
    std::string name;
    std::string bytes;
    bool lengthKnown;
};

struct Options {
    std::string server, from, replyTo, subject, message, gmtOffset, logFolder, report, resend;
    std::string moduleFolder, passwordFile, caFile;  // the login's files, as the tag names them
    std::vector<std::string> to, cc, bcc;
    std::vector<Attachment> attachments;
    int count = 1;
    std::uint32_t waitMs = 120000;
    std::uint32_t stopAfterMs = 0;  // 0: wait for the deliveries instead
    kri::MailTimings timings;
    bool measureStack = false;
    bool hold = false;
    bool resume = false;
};

KRIString Text(const std::string& bytes) {
    return KRIString(bytes.data(), std::uint32_t(bytes.size()));
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bool(in) || in.eof();
}

bool AddFileAttachment(const std::string& argument, Options& options) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) return false;
    Attachment attachment{argument.substr(0, equals), "", true};
    if (!ReadFile(argument.substr(equals + 1), attachment.bytes)) return false;
    options.attachments.push_back(attachment);
    return true;
}

std::uint32_t Milliseconds(const std::string& value) {
    return std::uint32_t(std::atol(value.c_str()));
}

// What each option with a value does with it; false for a value it cannot use.
using OptionSetter = bool (*)(Options&, const std::string&);
struct OptionEntry {
    const char* name;
    OptionSetter set;
};
const OptionEntry kOptions[] = {
    {"--server",
     [](Options& o, const std::string& v) {
         o.server = v;
         return true;
     }},
    {"--from",
     [](Options& o, const std::string& v) {
         o.from = v;
         return true;
     }},
    {"--to",
     [](Options& o, const std::string& v) {
         o.to.push_back(v);
         return true;
     }},
    {"--cc",
     [](Options& o, const std::string& v) {
         o.cc.push_back(v);
         return true;
     }},
    {"--bcc",
     [](Options& o, const std::string& v) {
         o.bcc.push_back(v);
         return true;
     }},
    {"--reply-to",
     [](Options& o, const std::string& v) {
         o.replyTo = v;
         return true;
     }},
    {"--subject",
     [](Options& o, const std::string& v) {
         o.subject = v;
         return true;
     }},
    {"--message",
     [](Options& o, const std::string& v) {
         o.message = v;
         return true;
     }},
    {"--gmt-offset",
     [](Options& o, const std::string& v) {
         o.gmtOffset = v;
         return true;
     }},
    {"--attach", [](Options& o, const std::string& v) { return AddFileAttachment(v, o); }},
    {"--attach-text",
     [](Options& o, const std::string& v) {
         o.attachments.push_back({"text.txt", v, false});
         return true;
     }},
    {"--log-folder",
     [](Options& o, const std::string& v) {
         o.logFolder = v;
         return true;
     }},
    {"--report",
     [](Options& o, const std::string& v) {
         o.report = v;
         return true;
     }},
    {"--resend",
     [](Options& o, const std::string& v) {
         o.resend = v;
         return true;
     }},
    {"--module-folder",
     [](Options& o, const std::string& v) {
         o.moduleFolder = v;
         return true;
     }},
    {"--password-file",
     [](Options& o, const std::string& v) {
         o.passwordFile = v;
         return true;
     }},
    {"--ca-file",
     [](Options& o, const std::string& v) {
         o.caFile = v;
         return true;
     }},
    {"--count",
     [](Options& o, const std::string& v) {
         o.count = std::atoi(v.c_str());
         return o.count > 0;
     }},
    {"--connect-timeout-ms",
     [](Options& o, const std::string& v) {
         o.timings.connectTimeoutMs = Milliseconds(v);
         return true;
     }},
    {"--send-timeout-ms",
     [](Options& o, const std::string& v) {
         o.timings.sendTimeoutMs = Milliseconds(v);
         return true;
     }},
    {"--reply-timeout-ms",
     [](Options& o, const std::string& v) {
         o.timings.replyTimeoutMs = Milliseconds(v);
         return true;
     }},
    {"--retry-pause-ms",
     [](Options& o, const std::string& v) {
         o.timings.reportRetryPauseMs = Milliseconds(v);
         return true;
     }},
    {"--wait-ms",
     [](Options& o, const std::string& v) {
         o.waitMs = Milliseconds(v);
         return true;
     }},
    {"--stop-after-ms",
     [](Options& o, const std::string& v) {
         o.stopAfterMs = Milliseconds(v);
         return true;
     }},
};

// The options without a value.
struct FlagEntry {
    const char* name;
    bool Options::*flag;
};
const FlagEntry kFlags[] = {
    {"--measure-stack", &Options::measureStack},
    {"--hold", &Options::hold},
    {"--resume", &Options::resume},
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const FlagEntry* flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                             [&](const FlagEntry& f) { return name == f.name; });
        if (flag != std::end(kFlags)) {
            options.*flag->flag = true;
            continue;
        }
        const OptionEntry* entry =
            std::find_if(std::begin(kOptions), std::end(kOptions),
                         [&](const OptionEntry& e) { return name == e.name; });
        if (entry == std::end(kOptions) || i + 1 >= argc || !entry->set(options, argv[++i]))
            return false;
    }
    return true;
}

bool Accepted(KRIMailRequest::Sent sent) {
    return sent == KRIMailRequest::Sent::kQueued || sent == KRIMailRequest::Sent::kQueuedWaiting ||
           sent == KRIMailRequest::Sent::kQueuedInMemory;
}

KRIMailRequest BuildRequest(const Options& options, int index) {
    KRIMailRequest request(Text(options.logFolder), Text(options.report), Text(options.resend));
    request.SetMailServer(Text(options.server));
    request.SetLoginFiles(Text(options.moduleFolder), Text(options.passwordFile),
                          Text(options.caFile));
    request.SetFrom(Text(options.from));
    request.SetReplyTo(Text(options.replyTo));
    std::string subject = options.subject;
    if (options.count > 1) subject += " #" + std::to_string(index);
    request.SetSubject(Text(subject));
    request.SetMessage(Text(options.message));
    if (!options.gmtOffset.empty()) request.SetGmtOffset(KRIDecimal(Text(options.gmtOffset)));
    for (const std::string& to : options.to) request.AddTo(Text(to));
    for (const std::string& cc : options.cc) request.AddCc(Text(cc));
    for (const std::string& bcc : options.bcc) request.AddBcc(Text(bcc));
    for (const Attachment& attachment : options.attachments) {
        BytesSource source(attachment.bytes);
        request.AddAttachment(source, Text(attachment.name),
                              attachment.lengthKnown ? std::int32_t(attachment.bytes.size()) : -1);
    }
    return request;
}

// Runs one message's whole delivery on the calling thread.
void RunEmail(void* email) { static_cast<KRIEmail*>(email)->Run(); }

int MeasureStack(const Options& options) {
    kri::OutboxEntry entry;
    if (!BuildRequest(options, 0).Compose(entry)) return 1;
    KRIEmail email(entry);
    const std::size_t peak =
        kri::platform::MeasurePeakStackUse(&RunEmail, &email, KRIEmail::kStackBytes);
    std::printf("stack %zu of %zu\n", peak, KRIEmail::kStackBytes);
    return peak > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(
            stderr, "mail_driver: bad arguments (see the comment at the top of mail_driver.cpp)\n");
        return 2;
    }
    kri::SetMailTimings(options.timings);
    if (options.measureStack) return MeasureStack(options);
    int started = 0;
    if (options.resume) {
        kri::ResumeOutbox(Text(options.logFolder));
        options.count = 0;
    }
    for (int i = 0; i < options.count; ++i)
        started += Accepted(BuildRequest(options, i).Send()) ? 1 : 0;
    std::printf("queued %d\n", started);
    std::fflush(stdout);
    if (options.hold) for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    bool idle;
    if (options.stopAfterMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(options.stopAfterMs));
        const auto stop = std::chrono::steady_clock::now();
        idle = kri::WaitForMailThreads(options.waitMs);
        const auto took = std::chrono::steady_clock::now() - stop;
        std::printf("stopped in %lld ms\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    } else {
        idle = kri::WaitForIdleMailThreads(options.waitMs);
    }
    std::printf("started %d of %d, %s\n", started, options.count,
                idle ? "all ended" : "still running");
    return started == options.count && idle ? 0 : 1;
}

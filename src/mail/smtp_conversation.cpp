#include "mail/smtp_conversation.h"

#include <cstring>
#include <memory>
#include <vector>

#include "crypto/secure_wipe.h"
#include "mail/address_list.h"
#include "mail/base64_line.h"
#include "mail/ehlo_extensions.h"
#include "mail/mail_server.h"
#include "mail/mail_threads.h"
#include "mail/smtp_outcome.h"
#include "net/connection.h"

namespace kri {
namespace {

// Command templates; the argument stands where "|%param%|" is.
constexpr char kParameter[] = "|%param%|";
constexpr char kHelloTemplate[] = "HELO |%param%|\r\n";
constexpr char kExtendedHelloTemplate[] = "EHLO |%param%|\r\n";
constexpr char kSenderTemplate[] = "MAIL FROM: <|%param%|>";
constexpr char kRecipientTemplate[] = "RCPT TO: <|%param%|>\r\n";
constexpr char kStartTlsCommand[] = "STARTTLS\r\n";
constexpr char kAuthPlainCommand[] = "AUTH PLAIN ";
constexpr char kAuthLoginCommand[] = "AUTH LOGIN\r\n";
constexpr char kDataCommand[] = "DATA\r\n";
constexpr char kQuitCommand[] = "QUIT\r\n";
constexpr char kLineEnd[] = "\r\n";

KRIString FillTemplate(const char* commandTemplate, const KRIString& argument) {
    KRIString command(commandTemplate);
    command.ReplaceAll(kParameter, argument);
    return command;
}

bool IsPositiveCompletion(std::int32_t code) { return code >= 200 && code <= 299; }
bool IsPermanentNegative(std::int32_t code) { return code >= 500 && code <= 599; }
// DATA's answer: the server waits for the message text.
bool IsStartMailInput(std::int32_t code) { return code == 354; }
// STARTTLS's answer: the server waits for the handshake.
bool IsReadyForTls(std::int32_t code) { return code == 220; }
// AUTH's question (RFC 4954 section 4), and its answer once the login is accepted.
bool IsAuthQuestion(std::int32_t code) { return code == 334; }
bool IsAuthenticated(std::int32_t code) { return code == 235; }
using ReplyCheck = bool (*)(std::int32_t code);

// The outcome of a step that could not be taken: the cut of unloading, or failure.
KRIString StoppedOr(KRIConnection::Failure why, const KRIString& failure) {
    return why == KRIConnection::Failure::kStopped ? DeliveryStoppedText() : failure;
}

bool HasHighBytes(const KRIString& text) { return !IsAscii(text); }

// A command that carries a secret: its text and every copy made on the way are wiped.
class SecretCommand {
 public:
    // lead + the Base64 of secret + CR LF, built in room reserved once.
    SecretCommand(const char* lead, const KRIString& secret) {
        KRIString encoded = Base64Line(secret);
        text_.Reserve(std::uint32_t(std::strlen(lead)) + encoded.Length() + 2);
        text_ += lead;
        text_ += encoded;
        text_ += kLineEnd;
        SecureWipe(encoded);
    }
    ~SecretCommand() { SecureWipe(text_); }
    SecretCommand(const SecretCommand&) = delete;
    SecretCommand& operator=(const SecretCommand&) = delete;
    const KRIString& Text() const { return text_; }

 private:
    KRIString text_;
};

// AUTH PLAIN's message (RFC 4616): no authorization identity, the user, the password.
KRIString PlainCredentials(const KRIString& user, const KRIString& password) {
    KRIString message;
    message.Reserve(user.Length() + password.Length() + 2);
    message += '\0';
    message += user;
    message += '\0';
    message += password;
    return message;
}

class SmtpConversation {
 public:
    SmtpConversation(const MailServer& server, const KRIString& sender, const KRIString& recipients,
                     const KRIString& data, const DeliveryOptions& options)
        : server_(server),
          serverText_(server.address.Text()),
          sender_(EnvelopeAddress(sender)),
          recipients_(SplitAddressList(recipients)),
          data_(data),
          options_(options),
          needsUtf8_(NeedsUtf8()),
          extended_(server.security != MailSecurity::kPlain || needsUtf8_) {}

    KRIString Run(const KRIAddress& address) {
        KRIConnection::Failure why = KRIConnection::Failure::kNone;
        connection_ = KRIConnection::Connect(address, server_.address.port, &why);
        if (!connection_) return StoppedOr(why, UnableToConnectText(serverText_));
        State state = State::kGreeting;
        if (server_.security == MailSecurity::kImplicitTls && !StartTls()) state = Lost();
        while (state != State::kFinished) {
            if (MailStopRequested() && state != State::kQuit) {
                outcome_ += DeliveryStoppedText();
                break;
            }
            state = Step(state);
        }
        HidePassword();
        return outcome_;
    }

 private:
    enum class State {
        kGreeting,
        kHello,
        kStartTls,
        kLogin,
        kSender,
        kRecipient,
        kData,
        kMessage,
        kQuit,
        kFinished
    };

    State Step(State state) {
        switch (state) {
            case State::kGreeting: return Greeting();
            case State::kHello: return Hello();
            case State::kStartTls: return StartTlsCommand();
            case State::kLogin: return Login();
            case State::kSender: return Sender();
            case State::kRecipient: return NextRecipient();
            case State::kData: return Exchange(kDataCommand, IsStartMailInput, State::kMessage);
            case State::kMessage: return Message();
            case State::kQuit: return Quit();
            case State::kFinished: break;
        }
        return State::kFinished;
    }

    bool NeedsUtf8() const {
        if (HasHighBytes(sender_)) return true;
        for (const KRIString& item : recipients_)
            if (HasHighBytes(EnvelopeAddress(item))) return true;
        return false;
    }

    State Greeting() {
        if (!connection_->ReadReply()) return Lost();
        const std::int32_t code = connection_->ReplyCode();
        if (code == 220) return State::kHello;
        outcome_ += ReplyFailureText(code, connection_->ReplyText());
        // A server that refuses at once is not asked to close.
        return IsNegativeReply(code) ? State::kFinished : State::kQuit;
    }

    // HELO or EHLO names this machine by its official host name; a machine that cannot
    // name itself does not send the message (it is stored and reported like any
    // failure).
    State Hello() {
        KRIString name;
        KRIConnection::Failure why = KRIConnection::Failure::kNone;
        if (!KRIConnection::LocalHostName(name, &why)) {
            if (why == KRIConnection::Failure::kStopped) {
                outcome_ += DeliveryStoppedText();
                return State::kFinished;
            }
            outcome_ += LocalNameUnknownText();
            return State::kQuit;
        }
        if (!extended_)
            return Exchange(FillTemplate(kHelloTemplate, name), IsPositiveCompletion,
                            State::kSender);
        extensions_ = EhloExtensions();
        if (!Ask(FillTemplate(kExtendedHelloTemplate, name))) return Lost();
        const std::int32_t code = connection_->ReplyCode();
        if (IsPositiveCompletion(code)) {
            extensions_ = ParseEhloExtensions(connection_->ReplyText());
            return AfterHello();
        }
        if (!IsPermanentNegative(code)) return Refused(SmtpStep::kAny);
        // A server that does not know EHLO still takes HELO, without extensions.
        extended_ = false;
        const State next =
            Exchange(FillTemplate(kHelloTemplate, name), IsPositiveCompletion, State::kSender);
        return next == State::kSender ? AfterHello() : next;
    }

    State AfterHello() {
        if (server_.security == MailSecurity::kStartTls && !connection_->UsesTls())
            return State::kStartTls;
        if (!server_.user.IsEmpty()) return State::kLogin;
        return State::kSender;
    }

    State StartTlsCommand() {
        if (!extensions_.startTls) {
            outcome_ += TlsNotOfferedText(serverText_);
            return State::kQuit;
        }
        const State next =
            Exchange(kStartTlsCommand, IsReadyForTls, State::kHello, SmtpStep::kStartTls);
        if (next != State::kHello) return next;
        // Nothing learnt before TLS holds after it: the extensions are asked for again.
        return StartTls() ? State::kHello : Lost();
    }

    bool StartTls() {
        platform::TlsOptions tls;
        tls.serverName = server_.address.host.CStr();
        tls.caFile = options_.caFile.IsEmpty() ? nullptr : options_.caFile.CStr();
        return connection_->StartTls(tls);
    }

    // Reached only with TLS up (AfterHello): every form with a user has it by now.
    State Login() {
        if (extensions_.authPlain) {
            KRIString credentials = PlainCredentials(server_.user, options_.password);
            const SecretCommand command(kAuthPlainCommand, credentials);
            SecureWipe(credentials);
            return Exchange(command.Text(), IsAuthenticated, State::kSender, SmtpStep::kLogin);
        }
        if (!extensions_.authLogin) {
            outcome_ += LoginNotOfferedText(serverText_);
            return State::kQuit;
        }
        // LOGIN asks for the user, then for the password, each with a 334 question.
        State next = Exchange(kAuthLoginCommand, IsAuthQuestion, State::kLogin, SmtpStep::kLogin);
        if (next != State::kLogin) return next;
        next = Exchange(SecretCommand("", server_.user).Text(), IsAuthQuestion, State::kLogin,
                        SmtpStep::kLogin);
        if (next != State::kLogin) return next;
        return Exchange(SecretCommand("", options_.password).Text(), IsAuthenticated,
                        State::kSender, SmtpStep::kLogin);
    }

    State Sender() {
        // A server that was greeted with HELO after refusing EHLO offers nothing either.
        if (needsUtf8_ && !extensions_.smtpUtf8) {
            outcome_ += Utf8AddressNotOfferedText(serverText_);
            return State::kQuit;
        }
        KRIString command = FillTemplate(kSenderTemplate, sender_);
        if (extended_ && extensions_.eightBitMime && HasHighBytes(data_))
            command += " BODY=8BITMIME";
        if (needsUtf8_) command += " SMTPUTF8";
        command += kLineEnd;
        return Exchange(command, IsPositiveCompletion, State::kRecipient);
    }

    State NextRecipient() {
        while (nextRecipient_ < recipients_.size()) {
            const KRIString recipient = EnvelopeAddress(recipients_[nextRecipient_++]);
            if (!recipient.IsEmpty())
                return Exchange(FillTemplate(kRecipientTemplate, recipient), IsPositiveCompletion,
                                State::kRecipient);
        }
        return State::kData;
    }

    State Message() {
        if (!Ask(data_)) return Lost();
        const std::int32_t code = connection_->ReplyCode();
        if (!IsPositiveCompletion(code))
            outcome_ += ReplyFailureText(code, connection_->ReplyText());
        return State::kQuit;
    }

    State Quit() {
        if (connection_->SendText(kQuitCommand)) connection_->ReadReply();
        connection_->CloseTls();
        return State::kFinished;
    }

    // Sends one command and reads its reply; false when the connection failed.
    bool Ask(const KRIString& command) {
        return connection_->SendText(command) && connection_->ReadReply();
    }

    // Sends one command and reads its reply: a lost connection or a reply that cannot be
    // read ends the conversation, a reply other than the one expected ends the message
    // with QUIT, the expected one goes on to next.
    State Exchange(const KRIString& command, ReplyCheck expected, State next,
                   SmtpStep step = SmtpStep::kAny) {
        if (!Ask(command)) return Lost();
        return expected(connection_->ReplyCode()) ? next : Refused(step);
    }

    // The last reply refused the message.
    State Refused(SmtpStep step) {
        outcome_ += ReplyFailureText(connection_->ReplyCode(), connection_->ReplyText(), step);
        return State::kQuit;
    }

    // The outcome quotes the server's words, which go to the failed-mail log and its
    // screens: a server that echoed the login there would show the password in them.
    void HidePassword() {
        if (options_.password.IsEmpty()) return;
        KRIString credentials = PlainCredentials(server_.user, options_.password);
        // The longest first: the others may be part of it.
        KRIString forms[] = {Base64Line(credentials), Base64Line(options_.password),
                             options_.password};
        SecureWipe(credentials);
        for (KRIString& form : forms) {
            outcome_.ReplaceAll(form, "[password]");
            SecureWipe(form);
        }
    }

    // The conversation cannot go on: the connection failed, or the server is out of step.
    State Lost() {
        switch (connection_->LastFailure()) {
            case KRIConnection::Failure::kTimedOut: outcome_ += NoReplyText(serverText_); break;
            case KRIConnection::Failure::kSendTimedOut:
                outcome_ += StoppedReadingText(serverText_);
                break;
            case KRIConnection::Failure::kStopped: outcome_ += DeliveryStoppedText(); break;
            case KRIConnection::Failure::kUnreadable:
                outcome_ += UnreadableReplyText(connection_->UnreadableReply(), serverText_);
                break;
            case KRIConnection::Failure::kUnrequested:
                outcome_ += UnrequestedReplyText(serverText_);
                break;
            case KRIConnection::Failure::kTls:
                outcome_ += TlsFailedText(serverText_, connection_->TlsFailureText());
                break;
            case KRIConnection::Failure::kNone:
            case KRIConnection::Failure::kClosed:
                outcome_ += ConnectionLostText(serverText_);
                break;
        }
        return State::kFinished;
    }

    const MailServer server_;
    const KRIString serverText_;
    const KRIString sender_;
    const std::vector<KRIString> recipients_;
    const KRIString data_;
    const DeliveryOptions& options_;
    const bool needsUtf8_;
    bool extended_;  // EHLO was (or will be) answered; HELO gives no extensions
    EhloExtensions extensions_;
    std::unique_ptr<KRIConnection> connection_;
    std::size_t nextRecipient_ = 0;
    KRIString outcome_;
};

}  // namespace

KRIString DeliverBySmtp(const KRIString& mailServer, const KRIString& sender,
                        const KRIString& recipients, const KRIString& data,
                        const DeliveryOptions& options) {
    MailServer server;
    KRIAddress address;
    KRIConnection::Failure why = KRIConnection::Failure::kNone;
    if (!ParseMailServer(mailServer, server))
        return HasMailScheme(mailServer) ? InvalidMailServerText(mailServer)
                                         : DnsLookupFailedText(mailServer);
    if (!KRIConnection::LookupHost(server.address.host, address, &why))
        return StoppedOr(why, DnsLookupFailedText(mailServer));
    SmtpConversation conversation(server, sender, recipients, data, options);
    return conversation.Run(address);
}

}  // namespace kri

#include "mail/smtp_conversation.h"

#include <memory>

#include "foundation/delimited_list.h"
#include "mail/kri_connection.h"
#include "mail/mail_threads.h"
#include "mail/server_address.h"
#include "mail/smtp_outcome.h"

namespace kri {
namespace {

// Command templates; the argument stands where "|%param%|" is.
constexpr char kParameter[] = "|%param%|";
constexpr char kHelloTemplate[] = "HELO |%param%|\r\n";
constexpr char kSenderTemplate[] = "MAIL FROM: <|%param%|>\r\n";
constexpr char kRecipientTemplate[] = "RCPT TO: <|%param%|>\r\n";
constexpr char kDataCommand[] = "DATA\r\n";
constexpr char kQuitCommand[] = "QUIT\r\n";

KRIString FillTemplate(const char* commandTemplate, const KRIString& argument) {
    KRIString command(commandTemplate);
    command.ReplaceAll(kParameter, argument);
    return command;
}

bool IsPositiveCompletion(std::int32_t code) { return code >= 200 && code <= 299; }
// DATA's answer: the server waits for the message text.
bool IsStartMailInput(std::int32_t code) { return code == 354; }
using ReplyCheck = bool (*)(std::int32_t code);

// The outcome of a step that could not be taken: the cut of unloading, or failure.
KRIString StoppedOr(KRIConnection::Failure why, const KRIString& failure) {
    return why == KRIConnection::Failure::kStopped ? DeliveryStoppedText() : failure;
}

class SmtpConversation {
 public:
    SmtpConversation(const ServerAddress& server, const KRIString& sender, const KRIString& recipients,
                     const KRIString& data)
        : server_(server), sender_(sender), recipients_(recipients, ",", 0), data_(data) {}

    KRIString Run(const KRIAddress& address) {
        KRIConnection::Failure why = KRIConnection::Failure::kNone;
        connection_ = KRIConnection::Connect(address, server_.port, &why);
        if (!connection_) return StoppedOr(why, UnableToConnectText(server_.Text()));
        State state = State::kGreeting;
        while (state != State::kFinished) {
            if (MailStopRequested() && state != State::kQuit) {
                outcome_ += DeliveryStoppedText();
                break;
            }
            state = Step(state);
        }
        return outcome_;
    }

 private:
    enum class State { kGreeting, kHello, kSender, kRecipient, kData, kMessage, kQuit, kFinished };

    State Step(State state) {
        switch (state) {
            case State::kGreeting: return Greeting();
            case State::kHello: return Hello();
            case State::kSender:
                return Exchange(FillTemplate(kSenderTemplate, sender_), IsPositiveCompletion,
                                State::kRecipient);
            case State::kRecipient: return NextRecipient();
            case State::kData: return Exchange(kDataCommand, IsStartMailInput, State::kMessage);
            case State::kMessage: return Message();
            case State::kQuit: return Quit();
            case State::kFinished: break;
        }
        return State::kFinished;
    }

    State Greeting() {
        if (!connection_->ReadReply()) return Lost();
        const std::int32_t code = connection_->ReplyCode();
        if (code == 220) return State::kHello;
        outcome_ += ReplyFailureText(code, connection_->ReplyText());
        // A server that refuses at once is not asked to close.
        return IsNegativeReply(code) ? State::kFinished : State::kQuit;
    }

    // HELO names this machine by its official host name; a machine that cannot name
    // itself does not send the message (it is stored and reported like any failure).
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
        return Exchange(FillTemplate(kHelloTemplate, name), IsPositiveCompletion, State::kSender);
    }

    State NextRecipient() {
        while (nextRecipient_ < recipients_.Count()) {
            KRIString recipient = recipients_.Item(nextRecipient_++);
            recipient.TrimLeadingSet(" \t\r\n");
            recipient.TrimTrailingSet(" \t\r\n");
            if (!recipient.IsEmpty())
                return Exchange(FillTemplate(kRecipientTemplate, recipient), IsPositiveCompletion,
                                State::kRecipient);
        }
        return State::kData;
    }

    State Message() {
        if (!connection_->SendText(data_) || !connection_->ReadReply()) return Lost();
        const std::int32_t code = connection_->ReplyCode();
        if (!IsPositiveCompletion(code)) outcome_ += ReplyFailureText(code, connection_->ReplyText());
        return State::kQuit;
    }

    State Quit() {
        if (connection_->SendText(kQuitCommand)) connection_->ReadReply();
        return State::kFinished;
    }

    // Sends one command and reads its reply: a lost connection or a reply that cannot be
    // read ends the conversation, a reply other than the one expected ends the message
    // with QUIT, the expected one goes on to next.
    State Exchange(const KRIString& command, ReplyCheck expected, State next) {
        if (!connection_->SendText(command) || !connection_->ReadReply()) return Lost();
        const std::int32_t code = connection_->ReplyCode();
        if (expected(code)) return next;
        outcome_ += ReplyFailureText(code, connection_->ReplyText());
        return State::kQuit;
    }

    // The conversation cannot go on: the connection failed, or the server is out of step.
    State Lost() {
        const KRIString server = server_.Text();
        switch (connection_->LastFailure()) {
            case KRIConnection::Failure::kTimedOut: outcome_ += NoReplyText(server); break;
            case KRIConnection::Failure::kSendTimedOut: outcome_ += StoppedReadingText(server); break;
            case KRIConnection::Failure::kStopped: outcome_ += DeliveryStoppedText(); break;
            case KRIConnection::Failure::kUnreadable:
                outcome_ += UnreadableReplyText(connection_->UnreadableReply(), server);
                break;
            case KRIConnection::Failure::kUnrequested: outcome_ += UnrequestedReplyText(server); break;
            case KRIConnection::Failure::kNone:
            case KRIConnection::Failure::kClosed: outcome_ += ConnectionLostText(server); break;
        }
        return State::kFinished;
    }

    const ServerAddress server_;
    const KRIString sender_;
    const KRIDelimitedList recipients_;
    const KRIString data_;
    std::unique_ptr<KRIConnection> connection_;
    std::uint32_t nextRecipient_ = 0;
    KRIString outcome_;
};

}  // namespace

KRIString DeliverBySmtp(const KRIString& mailServer, const KRIString& sender, const KRIString& recipients,
                        const KRIString& data) {
    ServerAddress server;
    KRIAddress address;
    KRIConnection::Failure why = KRIConnection::Failure::kNone;
    if (!ParseServerAddress(mailServer, kSmtpPort, server)) return DnsLookupFailedText(mailServer);
    if (!KRIConnection::LookupHost(server.host, address, &why))
        return StoppedOr(why, DnsLookupFailedText(mailServer));
    SmtpConversation conversation(server, sender, recipients, data);
    return conversation.Run(address);
}

}  // namespace kri

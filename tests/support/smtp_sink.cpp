/*
 * Plays the server side of an SMTP dialogue and records the messages it is sent. Serve answers one
 * connection line by line, gathering sender and recipients until DATA, when ReceiveData reads the
 * body and the finished message goes into received_. A settable greeting delay and sender refusal
 * let a test provoke a slow or unwilling server.
 */
#include "support/smtp_sink.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace kri::test {
namespace {

// Only the line is upper-cased, so command must be given in capitals: "mail from:<a>" matches
// "MAIL FROM:". The length check keeps the comparison inside a short line.
bool Starts(const std::string& line, const char* command) {
    const std::string prefix(command);
    return line.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), line.begin(), [](char a, char b) {
               return a == std::toupper(static_cast<unsigned char>(b));
           });
}

// The address of "MAIL FROM:<a>" or "RCPT TO:<a>".
std::string AddressOf(const std::string& line) {
    // The first colon is the command's own; a later one stays in the address.
    const std::size_t colon = line.find(':');
    std::string address = colon == std::string::npos ? "" : line.substr(colon + 1);
    address.erase(std::remove_if(address.begin(), address.end(),
                                 [](char c) { return c == '<' || c == '>' || c == ' '; }),
                  address.end());
    return address;
}

}  // namespace

SmtpSink::SmtpSink() { Start(); }

// Stopping here ends the serving before the members that Serve uses are destroyed.
SmtpSink::~SmtpSink() { Stop(); }

bool SmtpSink::ReceiveData(Connection& connection, Message& message) {
    connection.Write("354 End data with <CR><LF>.<CR><LF>\r\n");
    std::string line;
    while (connection.ReadLine(line)) {
        if (line == ".") return true;
        message.data += line + "\r\n";
    }
    // The connection ended before the closing dot, so Serve drops the partial message.
    return false;
}

void SmtpSink::Serve(Connection& connection) {
    std::this_thread::sleep_for(std::chrono::milliseconds(greetingDelayMs_.load()));
    connection.Write("220 sink.test ESMTP\r\n");
    Message message;
    std::string line;
    while (connection.ReadLine(line)) {
        if (Starts(line, "HELO") || Starts(line, "EHLO")) {
            connection.Write("250 sink.test\r\n");
        } else if (Starts(line, "MAIL FROM:")) {
            message.from = AddressOf(line);
            connection.Write(refuse_ ? "550 Sender refused\r\n" : "250 OK\r\n");
        } else if (Starts(line, "RCPT TO:")) {
            message.recipients.push_back(AddressOf(line));
            connection.Write("250 OK\r\n");
        } else if (Starts(line, "DATA")) {
            if (!ReceiveData(connection, message)) return;
            // Recorded before the reply, so a client that has read "250 Queued" can count on the
            // message being there.
            received_.Add(message);
            // A connection may carry several messages; without this the next would inherit these
            // recipients and data.
            message = Message();
            connection.Write("250 Queued\r\n");
        } else if (Starts(line, "QUIT")) {
            connection.Write("221 Bye\r\n");
            return;
        } else {
            connection.Write(Starts(line, "RSET") || Starts(line, "NOOP") ? "250 OK\r\n"
                                                                          : "500 Unknown\r\n");
        }
    }
}

}  // namespace kri::test

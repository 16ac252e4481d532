/*
 * Turns the command line into a HostOptions and writes the help text. ParseHostOptions walks the
 * arguments, splits each option into a name and a value and hands the pair to Apply, which stores
 * it over the defaults, with ParseNumber checking the numeric ones. The first error ends the walk
 * and stays in ParsedOptions::error, so a caller must look at that before using the options, which
 * may be partly changed by then.
 */
#include "host_options.h"

#include <charconv>

namespace devhost {

namespace {

// Succeeds only when the whole text is one decimal number from low to high, both included;
// otherwise out keeps its old value. from_chars skips no blanks and takes no plus sign, so " 80"
// and "+80" fail, and a number too large for int comes back as an error.
bool ParseNumber(const std::string& text, int low, int high, int& out) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses trailing characters: "80x" parses as 80 but
    // stops one short.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Stores value under the option called name; false with an error for a bad name or value.
bool Apply(const std::string& name, const std::string& value, HostOptions& options,
           std::string& error) {
    if (name == "--root") options.root = value;
    else if (name == "--state") options.state = value;
    else if (name == "--bind") options.bind = value;
    else if (name == "--module") options.module = value;
    else if (name == "--admin-password-file") options.adminPasswordFile = value;
    else if (name == "--region") options.region = value;
    else if (name == "--server-name") options.serverName = value;
    else if (name == "--port") {
        if (!ParseNumber(value, 0, 65535, options.port))
            error = "--port needs a number from 0 to 65535";
    } else if (name == "--threads") {
        if (!ParseNumber(value, 1, 1024, options.threads))
            error = "--threads needs a number from 1 to 1024";
    } else {
        error = "unknown option " + name;
    }
    // An error already set is kept, so "--port=" reports its range, while "--root=" has stored the
    // empty text by now and is refused here.
    if (error.empty() && value.empty()) error = name + " needs a value";
    return error.empty();
}

}  // namespace

ParsedOptions ParseHostOptions(const std::vector<std::string>& arguments, HostOptions defaults) {
    ParsedOptions parsed{std::move(defaults), false, {}};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help does not end the walk, so a later bad option still sets error. In "--root --help"
        // the second word never gets here: it is taken as the value of --root.
        if (argument == "--help" || argument == "-h") {
            parsed.showHelp = true;
            continue;
        }
        std::string name = argument;
        std::string value;
        // Only the first equals sign splits: "--root=/a=b" gives "--root" and "/a=b".
        if (std::size_t equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Advancing i here keeps the loop from reading the value as the next option.
            value = arguments[++i];
        } else {
            // Reached only by a last argument without an equals sign, so no value can follow it.
            parsed.error =
                name.rfind("--", 0) == 0 ? name + " needs a value" : "unexpected argument " + name;
            break;
        }
        if (!Apply(name, value, parsed.options, parsed.error)) break;
    }
    return parsed;
}

std::string HostUsage(const HostOptions& defaults) {
    return "Usage: quillet-host [options]\n"
           "Serves a folder of pages and runs the Quillet module's tags in them.\n\n"
           "  --root DIR        site folder to serve (default: " +
           defaults.root +
           ")\n"
           "  --port N          TCP port, 0 picks a free one (default: " +
           std::to_string(defaults.port) +
           ")\n"
           "  --bind ADDR       address to listen on (default: " +
           defaults.bind +
           ")\n"
           "  --state DIR       folder for preferences, records, data folders, the log\n"
           "                    and received mail, made when missing (default: " +
           defaults.state +
           ")\n"
           "  --module PATH     the module to load (default: " +
           defaults.module +
           ")\n"
           "  --admin-password-file FILE\n"
           "                    file holding the password of the user 'admin' for /_admin/\n"
           "                    and /_mail/; else QUILLET_ADMIN_PASSWORD; with neither set,\n"
           "                    those paths are refused\n"
           "  --region NAME     preference region (default: one region per site folder)\n"
           "  --threads N       request threads (default: " +
           std::to_string(defaults.threads) +
           ")\n"
           "  --server-name NAME[:PORT]\n"
           "                    the host's own name, handed to the module as the virtual\n"
           "                    host (the mail threads report to it); never a client's Host\n"
           "                    header (default: the listening address and port)\n"
           "  --help            this text\n"
           "SIGINT or SIGTERM stops the host cleanly.\n";
}

}  // namespace devhost

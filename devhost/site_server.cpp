#include "site_server.h"

#include <sys/socket.h>

#include <fstream>
#include <sstream>

#include "content_types.h"
#include "form_fields.h"
#include "host/four_char_code.h"
#include "html_text.h"
#include "mail_listing.h"
#include "page_renderer.h"
#include "request_origin.h"
#include "tag_names.h"

namespace devhost {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxBodyBytes = 8 * 1024 * 1024;
// cpp-httplib listens with a backlog of 5; a burst of new connections overflows that, and
// with SYN cookies an overflowed handshake ends in a reset. The host listens again with
// room for a real burst.
constexpr int kListenBacklog = 1024;
// Requests one connection may carry before the host closes it (cpp-httplib's default is 5).
constexpr std::size_t kKeepAliveRequests = 100;
constexpr std::string_view kHtml = "text/html; charset=utf-8";
constexpr std::string_view kHostPageStyle =
    "<style>body{font-family:system-ui,sans-serif;margin:2rem auto;max-width:60rem;padding:0 "
    "1rem;color:#222}"
    "table{border-collapse:collapse}td,th{padding:.3rem "
    ".6rem;text-align:left;vertical-align:top}a{color:#2f6f6a}"
    "td,th{border-bottom:1px solid #ddd}.note{background:#eef6ee;border-left:4px solid "
    "#3a7;padding:.5rem 1rem}"
    ".kri-error{background:#fdecea;border-left:4px solid #c33;padding:.5rem 1rem;margin:.5rem "
    "0}</style>";

// A page of the host's own, around an HTML body.
std::string HostPage(std::string_view title, std::string_view body) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + std::string(title) +
           "</title>" + std::string(kHostPageStyle) + "</head><body><h1>" + std::string(title) +
           "</h1>" + std::string(body) + "</body></html>";
}

void SendHostPage(httplib::Response& response, int status, std::string_view title,
                  std::string_view body) {
    response.status = status;
    response.set_content(HostPage(title, body), std::string(kHtml));
}

// The decoded URL path with "." and ".." segments resolved and never above "/".
std::string NormalisePath(const std::string& path) {
    std::string normal = fs::path("/" + path).lexically_normal().generic_string();
    while (normal.size() > 1 && normal.rfind("//", 0) == 0) normal.erase(0, 1);
    bool directory = !path.empty() && path.back() == '/' && normal.back() != '/';
    return directory ? normal + "/" : normal;
}

bool IsUnder(const std::string& path, std::string_view prefix) {
    return path == prefix.substr(0, prefix.size() - 1) || path.rfind(prefix, 0) == 0;
}

std::string LastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fields of a POST body, in order: url-encoded or multipart; other bodies carry none.
// False when the body is larger than the host accepts.
bool ReadPostFields(const httplib::Request& request, const httplib::ContentReader& reader,
                    FormFields& fields) {
    std::size_t total = 0;
    auto within = [&total](std::size_t more) { return (total += more) <= kMaxBodyBytes; };
    if (request.is_multipart_form_data()) {
        return reader(
            [&fields](const httplib::MultipartFormData& part) {
                fields.push_back(FormField{part.name, {}});
                return true;
            },
            [&fields, &within](const char* data, std::size_t length) {
                if (fields.empty() || !within(length)) return false;
                fields.back().value.append(data, length);
                return true;
            });
    }
    std::string body;
    bool complete = reader([&body, &within](const char* data, std::size_t length) {
        if (!within(length)) return false;
        body.append(data, length);
        return true;
    });
    std::string type = request.get_header_value("Content-Type");
    if (EqualsIgnoringCase(type.substr(0, 33), "application/x-www-form-urlencoded"))
        fields = ParseUrlEncoded(body);
    return complete;
}

void ApplyAnswer(const ResponseData& answer, httplib::Response& response) {
    response.status = answer.status;
    if (!answer.location.empty()) {
        response.set_header("Location", answer.location);
        if (answer.status < 300 || answer.status > 399) response.status = 302;
    }
}

// An action that did not succeed (a database that is locked, say) is answered 503, so the
// module's mail thread posts its report again instead of taking it as recorded.
void AnswerActionResult(std::uint32_t result, httplib::Response& response) {
    if (result != 0) response.status = 503;
}

std::string ResultText(std::uint32_t result) {
    char text[5];
    kri::FourCharText(result, text);
    return text;
}

}  // namespace

SiteServer::SiteServer(ModuleHost& module, const AdminGate& gate, const HostOptions& options)
    : module_(module),
      gate_(gate),
      options_(options),
      server_(static_cast<std::size_t>(options.threads)) {
    server_.set_payload_max_length(kMaxBodyBytes);
    server_.set_keep_alive_max_count(kKeepAliveRequests);
    // Headers and body go out in separate writes; without this, Nagle's algorithm holds the
    // body back until the client's delayed acknowledgement, some 40 ms per response.
    server_.set_tcp_nodelay(true);
    server_.set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        listeningSocket_ = socket;
    });
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response, {});
    });
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
        FormFields post;
        if (!ReadPostFields(request, reader, post)) {
            SendHostPage(response, 413, "Request too large",
                         "<p>The posted form is larger than the host accepts.</p>");
            return;
        }
        Handle(request, response, std::move(post));
    });
    server_.set_exception_handler(
        [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            module_.Services().log.Write("error", "request failed: " + request.path);
            SendHostPage(response, 500, "Server error",
                         "<p>The host could not answer this request.</p>");
        });
}

bool SiteServer::Bind(std::string& error) {
    address_.bind = options_.bind;
    if (options_.port == 0) {
        address_.port = server_.bind_to_any_port(options_.bind);
    } else {
        address_.port = server_.bind_to_port(options_.bind, options_.port) ? options_.port : -1;
    }
    if (address_.port <= 0 || ::listen(listeningSocket_, kListenBacklog) != 0) {
        error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port);
        return false;
    }
    address_.name = ServerNameFor(options_.serverName, options_.bind, address_.port);
    return true;
}

void SiteServer::Run() {
    if (!server_.Serve()) {
        module_.Services().log.Write("error",
                                     "the server could not start its threads or lost its socket");
    }
}

void SiteServer::Stop() { server_.stop(); }

void SiteServer::Handle(const httplib::Request& request, httplib::Response& response,
                        FormFields post) {
    if (!FromOwnPages(request, response)) return;
    std::string path = NormalisePath(request.path);
    // The module's action answers in every folder, /_admin/ included, without the
    // password: its callers are the module's own mail threads, whose reports the module
    // checks by their token.
    const std::string& action = module_.Registration().actionName;
    if (!action.empty() && EqualsIgnoringCase(LastSegment(path), action)) {
        return ServeAction(action, request, response, std::move(post));
    }
    if (IsUnder(path, "/_admin/") || IsUnder(path, "/_mail/")) {
        if (!AdminAllowed(request, response)) return;
        if (path == "/_admin/prefs") return ServePreferences(request, response, std::move(post));
        if (IsUnder(path, "/_mail/")) return ServeMail(path, response);
    }
    ServeFile(path, request, response, std::move(post));
}

bool SiteServer::FromOwnPages(const httplib::Request& request, httplib::Response& response) const {
    if (IsSafeMethod(request.method)) return true;
    std::vector<std::string> names = OwnHostNames(options_.bind, request.get_header_value("Host"));
    if (ComesFromOwnPages(request.get_header_value("Origin"), request.get_header_value("Referer"),
                          names, address_.port)) {
        return true;
    }
    module_.Services().log.Write("refused",
                                 request.method + " " + request.path + " from another site's page");
    SendHostPage(
        response, 403, "Forbidden",
        "<p>This request came from a page of another site, so the host does not carry it out.</p>");
    return false;
}

bool SiteServer::AdminAllowed(const httplib::Request& request, httplib::Response& response) {
    if (!gate_.Enabled()) {
        SendHostPage(response, 403, "Administration is off",
                     "<p>Start quillet-host with <code>--admin-password-file FILE</code> or set "
                     "<code>QUILLET_ADMIN_PASSWORD</code> to use the administration pages.</p>");
        return false;
    }
    std::string authorization = request.get_header_value("Authorization");
    if (!authorization.empty()) {
        LoginThrottle::Clock::time_point now = LoginThrottle::Clock::now();
        if (int wait = throttle_.Admit(request.remote_addr, now); wait > 0) {
            response.set_header("Retry-After", std::to_string(wait));
            SendHostPage(response, 429, "Too many attempts",
                         "<p>Too many wrong passwords came from this address. Try again in " +
                             std::to_string(wait) + " seconds.</p>");
            return false;
        }
        if (gate_.Allows(authorization)) {
            throttle_.Succeeded(request.remote_addr);
            return true;
        }
        throttle_.Failed(request.remote_addr, now);
    }
    response.set_header("WWW-Authenticate",
                        "Basic realm=\"quillet-host administration\", charset=\"UTF-8\"");
    SendHostPage(response, 401, "Password required", "<p>Sign in as <code>admin</code>.</p>");
    return false;
}

void SiteServer::ServePreferences(const httplib::Request& request, httplib::Response& response,
                                  FormFields post) {
    RequestData data =
        BuildRequestData(request, std::move(post), address_, module_.Services().paths.Root());
    ResponseData answer;
    std::string notice;
    if (request.method == "POST") {
        ModuleOutcome saved = module_.SavePreferences(data, answer);
        for (const ErrorReport& report : saved.errors) notice += ErrorReportHtml(report);
        notice += "<p class=\"note\">Preferences saved.</p>";
    }
    ModuleOutcome page = module_.PreferencesPage(data, answer);
    for (const ErrorReport& report : page.errors) notice += ErrorReportHtml(report);
    std::string body = notice + "<p>Region: <code>" + EscapeHtml(module_.Services().region) +
                       "</code></p><form method=\"post\" action=\"/_admin/prefs\">" + page.output +
                       "<p><input type=\"submit\" value=\"Save\"></p></form>";
    SendHostPage(response, 200, module_.Registration().name + " preferences", body);
}

void SiteServer::ServeMail(const std::string& path, httplib::Response& response) const {
    fs::path folder = module_.Services().paths.MailFolder();
    if (path == "/_mail/" || path == "/_mail") {
        return SendHostPage(response, 200, "Received mail", MailIndexHtml(folder));
    }
    std::optional<std::string> message = MailMessage(folder, LastSegment(path));
    if (!message) return SendHostPage(response, 404, "Not found", "<p>No such message.</p>");
    response.set_content(*message, "text/plain; charset=utf-8");
}

void SiteServer::ServeAction(const std::string& name, const httplib::Request& request,
                             httplib::Response& response, FormFields post) {
    RequestData data =
        BuildRequestData(request, std::move(post), address_, module_.Services().paths.Root());
    ResponseData answer;
    ModuleOutcome outcome = module_.RunAction(name, data, answer);
    if (outcome.result != 0)
        module_.Services().log.Write("action", name + " returned " + ResultText(outcome.result));
    ApplyAnswer(answer, response);
    AnswerActionResult(outcome.result, response);
    response.set_content(outcome.output, std::string(kHtml));
}

void SiteServer::ServeFile(const std::string& path, const httplib::Request& request,
                           httplib::Response& response, FormFields post) {
    std::optional<fs::path> file = module_.Services().paths.ResolveUrlPath(path);
    std::error_code error;
    if (file && fs::is_directory(*file, error)) {
        if (path.back() != '/') {
            response.status = 301;
            response.set_header("Location", path + "/");
            return;
        }
        // The index page is checked on its own: it may be a link that leads out of the root.
        file = module_.Services().paths.ResolveUrlPath(path + "index.html");
    }
    if (!file || !fs::is_regular_file(*file, error)) {
        return SendHostPage(response, 404, "Not found",
                            "<p>There is no page at <code>" + EscapeHtml(path) + "</code>.</p>");
    }
    if (IsPage(*file)) return ServePage(*file, request, response, std::move(post));
    std::optional<std::string> content = ReadFile(*file);
    if (!content)
        return SendHostPage(response, 403, "Forbidden", "<p>The file cannot be read.</p>");
    response.set_content(*content, ContentTypeFor(*file));
}

void SiteServer::ServePage(const fs::path& file, const httplib::Request& request,
                           httplib::Response& response, FormFields post) {
    std::optional<std::string> text = ReadFile(file);
    if (!text) return SendHostPage(response, 403, "Forbidden", "<p>The page cannot be read.</p>");
    RequestData data = BuildRequestData(request, std::move(post), address_, file.parent_path());
    ResponseData answer;
    PageFragment page = ParsePage(*text, module_.Registration().tags);
    RenderedPage rendered = RenderPage(
        page, [this, &data, &answer](const ExpandedTag& tag) { return RunTag(tag, data, answer); });
    ApplyAnswer(answer, response);
    response.set_content(rendered.html, std::string(kHtml));
}

std::string SiteServer::RunTag(const ExpandedTag& tag, RequestData& data, ResponseData& answer) {
    ModuleOutcome outcome = module_.RunTag(tag, data, answer);
    if (outcome.result != 0)
        module_.Services().log.Write("tag", tag.name + " returned " + ResultText(outcome.result));
    std::string html = std::move(outcome.output);
    for (const ErrorReport& report : outcome.errors) html += ErrorReportHtml(report);
    return html;
}

}  // namespace devhost

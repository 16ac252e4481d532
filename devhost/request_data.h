// RequestData and ResponseData: what one HTTP request brings to the module (its arguments,
// CGI variables, virtual host and the page's folder) and what the module may change in the
// answer (status and redirect location). Built by the HTTP layer, read by the services.
//
// Thread rules: one request's data belongs to the thread serving it; not shared.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace devhost {

struct FormField {
    std::string name;
    std::string value;
};
using FormFields = std::vector<FormField>;

struct RequestData {
    FormFields pathArguments;  // the URL's query arguments, in order
    FormFields postArguments;  // the fields of a url-encoded or multipart body, in order
    std::vector<std::pair<std::string, std::string>> cgiVariables;
    std::string virtualHost;             // the host's configured name, with its port when not 80
    std::filesystem::path pageFolder;    // where relative page locations start
};

struct ResponseData {
    int status = 200;
    std::string statusMessage;
    std::string location;  // empty: no redirect
};

}  // namespace devhost

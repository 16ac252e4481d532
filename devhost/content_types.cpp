/*
 * Looks up a file's extension, dot included, in a fixed table and falls back to a generic binary
 * type. Only the name counts; the file is not opened.
 */
#include "content_types.h"

#include <string_view>

#include "tag_names.h"

namespace devhost {

namespace {

struct ContentType {
    std::string_view extension;
    std::string_view type;
};

constexpr ContentType kContentTypes[] = {
    {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},   {".js", "text/javascript; charset=utf-8"},
    {".json", "application/json"},         {".txt", "text/plain; charset=utf-8"},
    {".svg", "image/svg+xml"},             {".png", "image/png"},
    {".jpg", "image/jpeg"},                {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},                 {".ico", "image/x-icon"},
    {".webp", "image/webp"},               {".woff2", "font/woff2"},
    {".pdf", "application/pdf"},           {".eml", "message/rfc822"},
};

}  // namespace

std::string ContentTypeFor(const std::filesystem::path& file) {
    // "photo.JPG" yields ".JPG" and so image/jpeg. A name without an extension, or one like
    // ".html" that is nothing but a leading dot and a word, yields an empty string and the
    // fallback.
    std::string extension = file.extension().string();
    for (const ContentType& known : kContentTypes) {
        if (EqualsIgnoringCase(extension, known.extension)) return std::string(known.type);
    }
    return "application/octet-stream";
}

// ".htm" is served as HTML too but is not a page here.
bool IsPage(const std::filesystem::path& file) {
    return EqualsIgnoringCase(file.extension().string(), ".html");
}

}  // namespace devhost

#include "tags/html_escape.h"

namespace kri {

KRIString HtmlEscaped(const KRIString& text) {
    KRIString escaped;
    escaped.Reserve(text.Length());
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        const char c = text.CharAt(i);
        switch (c) {
            case '&': escaped.Append("&amp;"); break;
            case '<': escaped.Append("&lt;"); break;
            case '>': escaped.Append("&gt;"); break;
            case '"': escaped.Append("&quot;"); break;
            case '\'': escaped.Append("&#39;"); break;
            default: escaped.Append(c); break;
        }
    }
    return escaped;
}

}  // namespace kri

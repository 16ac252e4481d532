// HTML escaping for values that came from a page, a report or a stored preference and
// are written into an administration screen or the preferences page. One form serves
// text, attribute (double- or single-quoted) and text-area contexts: "&", "<", ">", the
// double and the single quote become character references; every other byte stays.
//
// Thread rules: stateless; safe from any thread.
#pragma once

#include "foundation/text_string.h"

namespace kri {

KRIString HtmlEscaped(const KRIString& text);

}  // namespace kri

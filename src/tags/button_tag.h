// kriButton: writes one HTML form button, a submit button or, when an image is given, an
// image button. Parameters (first occurrence, names in any case): "name" and "value"
// (both "Submit" when absent) and "imageLocation" (empty: a submit button).
//
// Thread rules: no state; each call touches only its request and output.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// Replaces output with the button; always returns 0.
std::uint32_t ButtonTag(KRIRequest& request, KRIString& output);

}  // namespace kri

#include "tags/button_tag.h"

#include "foundation/name_key.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"

namespace kri {
namespace {

const KRINameKey kNameKey("name", true);
const KRINameKey kValueKey("value", true);
const KRINameKey kImageLocationKey("imageLocation", true);

}  // namespace

std::uint32_t ButtonTag(KRIRequest& request, KRIString& output) {
    KRIString name, value, location;
    GetParameter(request, kNameKey, 0, name, "Submit");
    GetParameter(request, kValueKey, 0, value, "Submit");
    GetParameter(request, kImageLocationKey, 0, location, KRIString());

    // The values go in unescaped on purpose: page authors put markup and entities in
    // them and expect them in the page as written.
    const bool image = !location.IsEmpty();
    output = image ? "<input type=\"image\" name=\"" : "<input type=\"submit\" name=\"";
    output.Append(name).Append("\" value=\"").Append(value);
    if (image) output.Append("\" src=\"").Append(location).Append("\" border=\"0");
    output.Append("\">");
    return code::kOk;
}

}  // namespace kri

// The module's preferences page: one checkbox per tag of the tag table, ticked unless
// the tag is disabled for the region, followed by the three kriSendMail sections. Saving
// stores "no" under the name of every tag whose box was not ticked and removes the
// preference of every other tag (a tag without a preference is enabled; "yes" is never
// stored), then saves the mail sections. The entry consults the same preferences before
// it runs a tag.
//
// Thread rules: no state; each call touches only the request of the current call.
#pragma once

#include <span>

#include "foundation/text_string.h"
#include "host/request.h"
#include "tags/tag_record.h"

namespace kri {

// Appends the page for `tags`, in their order, to output.
void BuildTagEnablementPage(KRIRequest& request, std::span<const TagRecord> tags,
                            KRIString& output);

// Stores what the submitted page says of each tag of `tags`, then the mail preferences.
void SaveTagEnablementPage(KRIRequest& request, std::span<const TagRecord> tags);

}  // namespace kri

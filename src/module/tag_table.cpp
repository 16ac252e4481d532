/*
 * Keeps the tag table as a file-local array, handed out as a span.
 */
#include "module/tag_table.h"

#include "tags/argument_tags.h"
#include "tags/button_tag.h"
#include "tags/pgp_tag.h"
#include "tags/send_mail_tag.h"
#include "tags/validate_data_tag.h"

namespace kri {
namespace {

// Initialize registers in this order; ServeTag takes the first matching key, so a duplicate would
// hide the later record.
const TagRecord kTags[] = {
    {KRINameKey("kriButton", true), ButtonTag},
    {KRINameKey("kriPathArgument", true), PathArgumentTag},
    {KRINameKey("kriPGP", true), PgpTag},
    {KRINameKey("kriPostArgument", true), PostArgumentTag},
    {KRINameKey("kriSendMail", true), SendMailTag},
    {KRINameKey("kriValidateData", true), ValidateDataTag},
};

}  // namespace

std::span<const TagRecord> TagTable() { return kTags; }

}  // namespace kri

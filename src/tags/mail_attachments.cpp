#include "tags/mail_attachments.h"

#include "files/file_calls.h"
#include "host/host_calls.h"
#include "tags/attachment_location.h"
#include "tags/file_source.h"
#include "tags/send_mail_parameters.h"

namespace kri {
namespace {

constexpr std::int32_t kUnknownLength = -1;

void AddDataAttachments(KRIRequest& request, KRIMailRequest& mail) {
    KRIString value;
    for (std::uint32_t i = 0;
         GetParameter(request, send_mail::kAttachmentData, i, value, KRIString()); ++i) {
        KRIStringSource source(value);
        mail.AddAttachment(source, AttachmentName(value), kUnknownLength);
    }
}

// A location that passed the text check and names a file: it is attached only when the
// file opened lies inside the module folder with every link followed.
void AddFileAttachment(KRIRequest& request, const KRIString& folder, const KRIString& location,
                       KRIMailRequest& mail) {
    const KRIString path = folder + location;
    if (!files::IsFile(path)) return;
    KRIFileSource source(folder, path);
    if (!source.IsOpen()) {
        WriteLog(request,
                 "kriSendMail: an attachmentFileLocation that could not be read inside the module "
                 "folder (a link to a file outside it, or a file the server may not read) was left "
                 "out of the message.");
        return;
    }
    const std::int32_t length =
        source.Size() <= INT32_MAX ? std::int32_t(source.Size()) : kUnknownLength;
    mail.AddAttachment(source, AttachmentName(location), length);
}

void AddFileAttachments(KRIRequest& request, KRIMailRequest& mail) {
    KRIString location;
    const KRIString folder = GetModuleFolder(request);
    for (std::uint32_t i = 0;
         GetParameter(request, send_mail::kAttachmentFileLocation, i, location, KRIString()); ++i) {
        if (IsConfinedLocation(location)) {
            AddFileAttachment(request, folder, location, mail);
        } else {
            WriteLog(
                request,
                "kriSendMail: an attachmentFileLocation that leaves the module folder (an "
                "absolute location or one with a \"..\" segment) was left out of the message.");
        }
    }
}

}  // namespace

void AddAttachments(KRIRequest& request, KRIMailRequest& mail) {
    AddDataAttachments(request, mail);
    AddFileAttachments(request, mail);
}

}  // namespace kri

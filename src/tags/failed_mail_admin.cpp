/*
 * Turns one posted request into one screen. The request's settings are gathered in an AdminScreen,
 * the posted action text is looked up in a table, and a switch passes the screen to the function
 * for that action. Saving and deleting run through ThenList, which returns to the list once the
 * work has succeeded; paging and cancelling go there directly, at a page number read from the
 * form.
 */
#include "tags/failed_mail_admin.h"

#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "host/typed_parameters.h"
#include "tags/admin_screen.h"
#include "tags/failed_mail_delete.h"
#include "tags/failed_mail_edit.h"
#include "tags/failed_mail_list.h"
#include "tags/failed_mail_resend.h"
#include "tags/mail_locations.h"
#include "tags/send_mail_parameters.h"

namespace kri {
namespace {

constexpr std::int32_t kDefaultPageSize = 10;
constexpr std::int32_t kLargestPageSize = 50;

enum class Action {
    kList,
    kPrevious,
    kNext,
    kEdit,
    kSend,
    kPostSend,
    kDelete,
    kDeleteMessage,
    kSave,
    kCancel,
    kNone
};

struct ActionName {
    const char* text;
    Action action;
};

// The texts a form posts, matched ignoring case; the paging buttons arrive as "<<" and
// ">>" from a browser and as their markup from other clients.
constexpr ActionName kActions[] = {
    {"DisplayList", Action::kList}, {"&lt;&lt;", Action::kPrevious},
    {"<<", Action::kPrevious},      {"&gt;&gt;", Action::kNext},
    {">>", Action::kNext},          {"Edit", Action::kEdit},
    {"Send", Action::kSend},        {"PostSend", Action::kPostSend},
    {"Delete", Action::kDelete},    {"DeleteMessage", Action::kDeleteMessage},
    {"Save", Action::kSave},        {"Cancel", Action::kCancel},
};

Action PostedAction(const AdminScreen& screen) {
    // With no action posted the fallback matches the first table entry and leads to the list; a
    // text that matches no entry gives kNone instead.
    const KRIString posted = PostedText(screen, admin_field::kAction, "DisplayList");
    for (const ActionName& name : kActions) {
        if (posted.Compare(name.text, kCaseless) == kEqual) return name.action;
    }
    return Action::kNone;
}

std::int32_t PageSize(KRIRequest& request) {
    std::int32_t size = kDefaultPageSize;
    GetParameterInteger(request, send_mail::kDisplayLimit, 0, size, kDefaultPageSize);
    // A size out of range returns to the default and not to the nearest limit: 0 and 51 both give
    // 10, while 50 stays 50.
    return size < 1 || size > kLargestPageSize ? kDefaultPageSize : size;
}

// The list at the page a posted field names.
std::uint32_t ListAt(AdminScreen& screen, const char* pageField) {
    std::int32_t page = 1;
    // The result can be ignored and the explanation left empty: an optional page whose text is not
    // checked never leads to a report.
    ReadPage(screen, pageField, false, "", page);
    return ShowFailedMailList(screen, page);
}

// Does the work, when it succeeds shows the list where the screen came from.
std::uint32_t ThenList(AdminScreen& screen, std::uint32_t (*work)(AdminScreen&)) {
    const std::uint32_t result = work(screen);
    // A failure skips the list. Work that decides to do nothing must return 0, as a deletion
    // answered with "No" does, to get the list back.
    if (result != code::kOk) return result;
    return ListAt(screen, admin_field::kPage);
}

}  // namespace

std::uint32_t AdministerFailedMail(KRIRequest& request, KRIString& output, DatabaseHandle handle) {
    // The values are matched to the members by position. script and logFolder are both KRIString,
    // so swapping their values would still compile.
    AdminScreen screen{request,
                       output,
                       handle,
                       GetCgiVariable(request, "SCRIPT_NAME"),
                       LogFolder(request),
                       PageSize(request)};
    switch (PostedAction(screen)) {
        case Action::kList: return ShowFailedMailList(screen, 1);
        case Action::kPrevious: return ListAt(screen, admin_field::kPrevPage);
        case Action::kNext: return ListAt(screen, admin_field::kNextPage);
        case Action::kEdit: return ShowEditScreen(screen);
        case Action::kSend: return ResendMessage(screen);
        case Action::kDelete: return ShowDeleteConfirmation(screen);
        case Action::kDeleteMessage: return ThenList(screen, DeleteConfirmedMessage);
        case Action::kSave: return ThenList(screen, SaveEditedRecord);
        case Action::kPostSend:
        case Action::kCancel: return ListAt(screen, admin_field::kPage);
        // An unknown action writes nothing and still counts as success.
        case Action::kNone: break;
    }
    return code::kOk;
}

}  // namespace kri

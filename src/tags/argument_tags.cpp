/*
 * Serves both argument tags with one routine, ServeArguments, which receives the host's lookup
 * functions as a pair of pointers. The parameters are read first; then the mode picks between
 * listing all arguments by position and listing one name by occurrence. Both listings count an
 * index up until the host has no more and gather the text in a JoinedItems. Output is assigned
 * only after the parameter check, so a refused call leaves it untouched.
 */
#include "tags/argument_tags.h"

#include "foundation/name_key.h"
#include "foundation/text_utilities.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"

namespace kri {
namespace {

const KRINameKey kNameKey("name", true);
const KRINameKey kDefaultValueKey("defaultValue", true);
const KRINameKey kModeKey("mode", true);
const KRINameKey kDelimiterKey("delimiter", true);
const KRINameKey kReturnAllNames("returnAllNames", true);
const KRINameKey kReturnAllValues("returnAllValues", true);
const KRINameKey kReturnAll("returnAll", true);

// The host services of one kind of argument.
struct ArgumentSource {
    // A false result ends the listing loops, for this function and for atPosition alike.
    bool (*byName)(KRIRequest&, const KRIString& name, std::uint32_t occurrence, KRIString& out,
                   const KRIString& fallback);
    bool (*atPosition)(KRIRequest&, std::uint32_t position, KRIString& name, KRIString& value);
};

constexpr ArgumentSource kPathArguments = {GetPathArgument, GetPathArgumentAt};
constexpr ArgumentSource kPostArguments = {GetPostArgument, GetPostArgumentAt};

// Items joined by a delimiter, which goes in front of an item only when something was
// collected before it.
class JoinedItems {
 public:
    explicit JoinedItems(const KRIString& delimiter) : delimiter_(delimiter) {}

    // Call once before the pieces of an item. Emptiness of the text marks the first item, so empty
    // items at the front leave no delimiter: "", "a", "b" give "a,b", while "a", "", "b" give
    // "a,,b".
    void StartItem() {
        if (!text_.IsEmpty()) text_.Append(delimiter_);
    }
    void Append(const KRIString& piece) { text_.Append(piece); }
    const KRIString& Text() const { return text_; }

 private:
    const KRIString delimiter_;
    KRIString text_;
};

enum class Listing { kNames, kValues, kPairs };

KRIString ListAll(KRIRequest& request, const ArgumentSource& source, Listing listing,
                  const KRIString& delimiter) {
    JoinedItems items(delimiter);
    KRIString name, value;
    // Bounded, so that a host that never says "no more" cannot keep the page for ever.
    for (std::uint32_t position = 0;
         position < UINT32_MAX && source.atPosition(request, position, name, value); ++position) {
        items.StartItem();
        // Pairs pass all three tests and still count as one item, since StartItem ran once: name
        // "a" with value "1" becomes "a: 1".
        if (listing != Listing::kValues) items.Append(name);
        if (listing == Listing::kPairs) items.Append(": ");
        if (listing != Listing::kNames) items.Append(value);
    }
    return items.Text();
}

KRIString ListOccurrences(KRIRequest& request, const ArgumentSource& source, const KRIString& name,
                          const KRIString& delimiter) {
    JoinedItems items(delimiter);
    KRIString value;
    for (std::uint32_t occurrence = 0;
         occurrence < UINT32_MAX && source.byName(request, name, occurrence, value, KRIString());
         ++occurrence) {
        items.StartItem();
        items.Append(value);
    }
    return items.Text();
}

std::uint32_t ServeArguments(KRIRequest& request, KRIString& output, const ArgumentSource& source) {
    KRIString name, defaultValue, delimiter;
    KRINameKey mode;
    const bool named = GetParameter(request, kNameKey, 0, name, KRIString());
    GetParameter(request, kDefaultValueKey, 0, defaultValue, KRIString());
    GetParameterKey(request, kModeKey, 0, mode, KRINameKey());
    // The mode has to be known by now, because the default delimiter depends on it.
    GetParameter(request, kDelimiterKey, 0, delimiter, mode == kReturnAll ? "\r\n" : ",");
    // Any mode text satisfies this check, even one that matches none of the modes below; without a
    // name, the lookup then asks for an empty one.
    if (mode.Name().IsEmpty() && !named) return code::kMissingRequiredParameter;
    // The default "\r\n" already consists of the two control bytes and holds no backslash, so it
    // passes through unchanged.
    UnescapeBackslashes(delimiter, true);

    if (mode == kReturnAllNames) {
        output = ListAll(request, source, Listing::kNames, delimiter);
    } else if (mode == kReturnAllValues) {
        output = ListAll(request, source, Listing::kValues, delimiter);
    } else if (mode == kReturnAll) {
        output = ListAll(request, source, Listing::kPairs, delimiter);
    } else {
        output = ListOccurrences(request, source, name, delimiter);
        // Several empty occurrences also join to an empty text, so they give the default just as
        // an absent name does. The listings of all arguments do not use it.
        if (output.IsEmpty()) output = defaultValue;
    }
    return code::kOk;
}

}  // namespace

std::uint32_t PathArgumentTag(KRIRequest& request, KRIString& output) {
    return ServeArguments(request, output, kPathArguments);
}

std::uint32_t PostArgumentTag(KRIRequest& request, KRIString& output) {
    return ServeArguments(request, output, kPostArguments);
}

}  // namespace kri

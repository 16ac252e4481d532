#include "search_grammar.h"

#include <gtest/gtest.h>

namespace devhost {
namespace {

struct SearchCase {
    const char* name;
    const char* text;
    bool accepted;
    const char* field;
    const char* value;
};

TEST(SearchGrammar, AcceptsWhatTheModuleSendsAndNothingElse) {
    const SearchCase cases[] = {
        {"empty selects all", "", true, "", ""},
        {"blanks select all", "  \t", true, "", ""},
        {"the failed-mail lookup", "Message ID = '245173158541667'", true, "Message ID",
         "245173158541667"},
        {"no blanks", "Status='F'", true, "Status", "F"},
        {"doubled quote", "Subject = 'it''s'", true, "Subject", "it's"},
        {"empty literal", "To = ''", true, "To", ""},
        {"injection stays a value", "To = 'x'' OR 1=1 --'", true, "To", "x' OR 1=1 --"},
        {"or after the literal", "Status = 'F' OR 1=1", false, "", ""},
        {"and after the literal", "Status = 'F' AND To = 'x'", false, "", ""},
        {"comment after the literal", "Status = 'F' --", false, "", ""},
        {"unclosed literal", "Status = 'F", false, "", ""},
        {"bare literal", "Status = F", false, "", ""},
        {"double-quoted literal", "Status = \"F\"", false, "", ""},
        {"other operator", "Attempts > '1'", false, "", ""},
        {"not equal", "Status <> 'F'", false, "", ""},
        {"no field", "= 'F'", false, "", ""},
        {"field with a quote", "Sta\"tus = 'F'", false, "", ""},
        {"field with a semicolon", "Status; DROP TABLE x = 'F'", false, "", ""},
        {"field with a parenthesis", "lower(Status) = 'f'", false, "", ""},
        {"plain SQL", "1=1", false, "", ""},
        {"statement", "DELETE FROM x", false, "", ""},
    };
    for (const SearchCase& c : cases) {
        std::optional<SearchQuery> query = ParseSearch(c.text);
        ASSERT_EQ(query.has_value(), c.accepted) << c.name << ": " << c.text;
        if (!query) continue;
        EXPECT_EQ(query->matchAll, std::string(c.field).empty()) << c.name;
        EXPECT_EQ(query->field, c.field) << c.name;
        EXPECT_EQ(query->value, c.value) << c.name;
    }
}

}  // namespace
}  // namespace devhost

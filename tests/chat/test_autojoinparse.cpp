// The auto-join editor's text turned into entries: one a non-empty line, the name before
// the first blank, the password after it, the remembered password for a line with none.
#include "chat/autojoinchanneldialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Entries(const wxString& text)
{
    const std::map<wxString, wxString> remembered{{"pro", "secret"}};
    std::vector<std::string> entries;
    for (const ChannelJoinInfo& entry : ParseAutojoinText(text, remembered))
        entries.push_back((entry.name + "|" + entry.password).utf8_string());
    return entries;
}

TEST(AutojoinParseTest, EveryLineGivesAnEntry)
{
    using Lines = std::vector<std::string>;
    const std::pair<const char*, Lines> cases[] = {
        {"", {}},
        {"\n\n\n", {}},
        {"main", {"main|"}},
        {"main\n", {"main|"}},
        {"clan key", {"clan|key"}},
        {"clan  key", {"clan| key"}},       // the password begins with a blank
        {"clan key with blanks", {"clan|key with blanks"}},
        {" main", {"|main"}},               // a leading blank: no name
        {"   ", {"|  "}},                   // a line of blanks is no empty line
        {"main\nmain", {"main|", "main|"}}, // one name twice
        {"pro", {"pro|secret"}},            // the remembered password
        {"pro ", {"pro|secret"}},
        {"pro other", {"pro|other"}},
        {"\nmain\n\nclan key\n", {"main|", "clan|key"}},
        {"main\r\nclan key\r\npro\r\n", {"main|", "clan|key", "pro|secret"}}, // pasted
        {"main\rclan key\r", {"main|", "clan|key"}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, Entries(wxString::FromUTF8(text))) << text;
}

} // namespace

// What the lobby says about itself: the about record and its web addresses.
#include "ui/aboutinfo.h"

#include "core/platform.h"
#include "ui/programicons.h"
#include "ui/uitest.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutInfo, AddressesUnderTheProjectsOwnDomain)
{
    EXPECT_EQ(kHomePageUrl, "https://vossmere.example/");
    EXPECT_EQ(kIssueTrackerUrl, "https://tracker.vossmere.example");
}

TEST(AboutInfo, BugReportAddressCarriesTheNickEncoded)
{
    struct Case
    {
        const char* nick;
        const char* url;
    };
    // An empty nick drops the whole query, not just its value. Reserved characters are
    // percent-encoded, so a & or # in a nick cannot begin another parameter or a fragment.
    // Encoding works on UTF-8 bytes: the o with umlaut is C3 B6 and becomes %C3%B6.
    const Case cases[] = {
        {"", "https://tracker.vossmere.example/newticket"},
        {"Kestrel", "https://tracker.vossmere.example/newticket?reporter=Kestrel"},
        {"[AB]bot_2", "https://tracker.vossmere.example/newticket?reporter=%5BAB%5Dbot_2"},
        {"x&owner=me#top", "https://tracker.vossmere.example/newticket?reporter=x%26owner%3Dme%23top"},
        {"a b/c?d", "https://tracker.vossmere.example/newticket?reporter=a%20b%2Fc%3Fd"},
        {"J\xc3\xb6rg", "https://tracker.vossmere.example/newticket?reporter=J%C3%B6rg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BugReportUrl(wxString::FromUTF8(c.nick)), c.url) << c.nick;
}

TEST(AboutInfo, RecordOfTheAboutBox)
{
    const wxAboutDialogInfo info = LobbyAboutInfo();
    EXPECT_EQ(info.GetName(), "Vossmere");
    // Compared with the program's own version function, so a new version needs no change here.
    EXPECT_EQ(info.GetVersion(), GetProgramVersion());
    EXPECT_EQ(info.GetDescription(), "Vossmere is a cross-plattform lobby client for the RTS Tarnel engine");
    EXPECT_EQ(info.GetDevelopers().size(), 7u);
    const wxArrayString translators = info.GetTranslators();
    // Stops the test on a wrong count, since the loop below indexes entries 0 to 3.
    ASSERT_EQ(translators.size(), 4u);
    const char* languages[] = {"(simplified chinese)", "(french)", "(german)", "(swedish)"};
    // Order matters, but only the ending of an entry is compared, so the text before the language
    // is free to change.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(translators[i].EndsWith(languages[i])) << translators[i];
    ASSERT_TRUE(info.HasIcon());
    EXPECT_TRUE(SamePicture(info.GetIcon(), LobbyIcon()));
}

} // namespace

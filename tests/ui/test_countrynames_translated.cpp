// The country names are translated once, when the first name is asked for; the
// not-found text on every call. In a binary of its own: the names are filled once per
// process.
#include "ui/flags.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include <cstdlib>

namespace {

void BuildCatalogue(const wxString& folder)
{
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/de/LC_MESSAGES", 0755, wxPATH_MKDIR_FULL));
    const wxString po = folder + "/de/LC_MESSAGES/vossmere.po";
    wxFFile file(po, "w");
    ASSERT_TRUE(file.IsOpened());
    file.Write("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
               "msgid \"Germany\"\nmsgstr \"Deutschland\"\n\n"
               "msgid \" Andorra\"\nmsgstr \" Andorra (de)\"\n\n"
               "msgid \"(Full country name not found)\"\nmsgstr \"(Land unbekannt)\"\n");
    file.Close();
    const wxString command =
        wxString::Format("'%s' -o '%s/de/LC_MESSAGES/vossmere.mo' '%s'", VX_MSGFMT, folder, po);
    ASSERT_EQ(std::system(command.utf8_string().c_str()), 0) << command;
}

TEST(CountryNamesTranslated, NamesAreKeptFromTheFirstCallAndTheNotFoundTextFollowsTheLanguage)
{
    const wxString folder = wxString(VX_TEST_BINARY_DIR) + "/countrynames-locale";
    BuildCatalogue(folder);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage("de");
    ASSERT_TRUE(translations->AddCatalog("vossmere"));

    EXPECT_EQ(GetFullCountryName("DE"), "Deutschland");
    EXPECT_EQ(GetFullCountryName("AD"), " Andorra (de)");
    EXPECT_EQ(GetFullCountryName("FR"), "France"); // no translation: the table's text
    EXPECT_EQ(GetFullCountryName("PS"), "PS (Land unbekannt)");

    wxTranslations::Set(nullptr);
    EXPECT_EQ(GetFullCountryName("DE"), "Deutschland");
    EXPECT_EQ(GetFullCountryName("PS"), "PS (Full country name not found)");
}

} // namespace

// The translation helper over catalogues built with msgfmt in a temporary "locale"
// folder. Nothing depends on the system's generated locales: the tests look up a
// translated text.

#include <cstdlib>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "core/test_settings_fixture.h"
#include "core/wxtranslationhelper.h"
#include "support/fakeui/fakeui.h"

namespace {

// Must match the text in the "de" catalogue built in SetUp byte for byte.
const wxString kGermanText = wxString::FromUTF8("Sprache w\xC3\xA4hlen");

// Gives each test a fresh store and a folder of catalogues covering the useful combinations: a
// language with a catalogue, one without, a catalogue under a name that is no language, and a
// stray file. The helper is created by the test itself, after it has chosen the stored language.
class TranslationTest : public SettingsTest {
protected:
    void SetUp() override
    {
        // Must come first, because the paths below are built on the fixture's root folder.
        SettingsTest::SetUp();
        FakeUi::Clear();
        FakeUi::SetChoiceAnswer(FakeUi::kChoiceInitial);
        m_locale_dir = m_root + "/locale";
        // de holds the catalogue; fr is a language without one; xx is no language.
        BuildCatalogue("de", "msgid \"Select the language\"\nmsgstr \"Sprache w\xC3\xA4hlen\"\n");
        BuildCatalogue("xx", "msgid \"Select the language\"\nmsgstr \"xx\"\n");
        ASSERT_TRUE(wxFileName::Mkdir(m_locale_dir + "/fr/LC_MESSAGES", 0755, wxPATH_MKDIR_FULL));
        WriteFile(m_locale_dir + "/README", "not a language");
        m_store = Open();
        // Whether the system's language is known depends on the environment. The tests ask here
        // once and adapt their expected lists, so they hold on machines with and without one.
        m_has_default = wxLocale::GetLanguageInfo(wxLANGUAGE_DEFAULT) != nullptr;
    }

    void TearDown() override
    {
        // The answer is static and would carry over into the next test.
        FakeUi::SetChoiceAnswer(FakeUi::kChoiceInitial);
        // The store is released before the base fixture it was opened from is torn down.
        m_store.reset();
        SettingsTest::TearDown();
    }

    // Writes a .po source and compiles it to the .mo file that is loaded at run time. A fatal
    // assertion here leaves only this function, not the calling SetUp, but still marks the test as
    // failed.
    void BuildCatalogue(const wxString& language, const char* entries)
    {
        const wxString folder = m_locale_dir + "/" + language + "/LC_MESSAGES";
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
        const wxString po = folder + "/vossmere.po";
        // The entry with the empty msgid is the catalogue's header; its charset tells msgfmt how
        // to read the non-ASCII translation. The doubled backslash puts a literal \n into the .po
        // text, as its syntax requires.
        WriteFile(po, wxString::FromUTF8("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n")
                          + wxString::FromUTF8(entries));
        // The quotes keep paths with spaces together in the shell command.
        const wxString command = wxString::Format("'%s' -o '%s/vossmere.mo' '%s'", VX_MSGFMT, folder, po);
        ASSERT_EQ(std::system(command.utf8_string().c_str()), 0) << command;
    }

    // The helper gets a plain pointer to the store and saves through it when destroyed, so it must
    // be gone before m_store is reset.
    std::unique_ptr<wxTranslationHelper> Helper(const wxString& folder)
    {
        return std::make_unique<wxTranslationHelper>(*wxAppConsole::GetInstance(), folder, m_store.get());
    }

    // The list as the helper should give it: "Default" first when the system's
    // language is known.
    wxArrayString Expected(std::initializer_list<const char*> languages) const
    {
        wxArrayString names;
        if (m_has_default)
            names.Add("Default");
        for (const char* language : languages)
            names.Add(language);
        return names;
    }

    wxString m_locale_dir;
    std::unique_ptr<Settings> m_store;
    bool m_has_default = false;
};

TEST_F(TranslationTest, InstalledLanguagesAreThoseWithTheCatalogue)
{
    m_store->SetLanguageID(wxLANGUAGE_GERMAN);
    auto helper = Helper(m_locale_dir);
    wxArrayString names;
    wxArrayLong ids;
    // Starts at a value the call cannot give for so short a list, so an index left untouched would
    // show.
    int index = 7;
    LogCapture log;
    helper->GetInstalledLanguages(names, ids, index);
    EXPECT_EQ(names, Expected({"German"}));
    ASSERT_EQ(ids.size(), names.size());
    EXPECT_EQ(ids.back(), wxLANGUAGE_GERMAN);
    // German is last in the list: index 1 after "Default", or index 0 when the system's language
    // is unknown and "Default" is absent.
    EXPECT_EQ(index, static_cast<int>(names.size()) - 1);
    if (m_has_default) {
        EXPECT_EQ(ids[0], wxLANGUAGE_DEFAULT);
    }
    // Both languages are looked for; the rest is skipped without a line.
    EXPECT_TRUE(log.Has("SEARCHING FOR " + m_locale_dir + "/de/LC_MESSAGES/vossmere.mo", wxLOG_Info));
    EXPECT_TRUE(log.Has("SEARCHING FOR " + m_locale_dir + "/fr/LC_MESSAGES/vossmere.mo", wxLOG_Info));
    // "xx" has a catalogue but is dropped because its name is no known language, before any search
    // is logged. "fr" is a language, so it is searched for and then left out of the list.
    EXPECT_FALSE(log.HasContaining("/xx/"));
    EXPECT_FALSE(log.HasContaining("README"));

    // The stored language is the default: its entry is never the index.
    m_store->SetLanguageID(wxLANGUAGE_DEFAULT);
    helper->GetInstalledLanguages(names, ids, index);
    EXPECT_EQ(index, -1);
}

TEST_F(TranslationTest, MissingFolderIsLoggedAndLeavesTheDefaultOnly)
{
    auto helper = Helper(m_root + "/nowhere");
    wxArrayString names;
    wxArrayLong ids;
    // Not -1, so the check below proves that the call resets the index even when the folder is
    // missing.
    int index = 3;
    LogCapture log;
    helper->GetInstalledLanguages(names, ids, index);
    EXPECT_TRUE(log.Has("Directory " + m_root + "/nowhere DOES NOT EXIST !!!", wxLOG_Error));
    EXPECT_EQ(names, Expected({}));
    EXPECT_EQ(index, -1);
}

TEST_F(TranslationTest, LoadSetsUpTheStoredLanguage)
{
    {
        // The inner block ends the helper's life before the untranslated text is checked, since
        // the translation lasts only as long as the helper's locale.
        m_store->SetLanguageID(wxLANGUAGE_GERMAN);
        auto helper = Helper(m_locale_dir);
        ASSERT_TRUE(helper->Load());
        ASSERT_NE(helper->GetLocale(), nullptr);
        EXPECT_EQ(wxGetTranslation("Select the language"), kGermanText);
    }
    // The helper saved the language on its way out; the locale is gone with it.
    EXPECT_EQ(wxGetTranslation("Select the language"), "Select the language");
    // A newly opened store reads from disk, which shows that the language was saved and not just
    // held in memory.
    EXPECT_EQ(Open()->GetLanguageID(), wxLANGUAGE_GERMAN);

    struct Case {
        int stored;
        bool loaded;
    };
    // Unknown, and a language without its catalogue: nothing is set up.
    for (const Case c : {Case{wxLANGUAGE_UNKNOWN, false}, Case{wxLANGUAGE_FRENCH, false}}) {
        // Names the stored language in a failure message, as both cases run through the same
        // lines.
        SCOPED_TRACE(c.stored);
        m_store->SetLanguageID(c.stored);
        auto helper = Helper(m_locale_dir);
        LogCapture log;
        EXPECT_EQ(helper->Load(), c.loaded);
        EXPECT_EQ(helper->GetLocale(), nullptr);
        // The unknown language does not even look.
        EXPECT_EQ(log.HasContaining("SEARCHING FOR"), c.stored != wxLANGUAGE_UNKNOWN);
    }
}

TEST_F(TranslationTest, DefaultStaysTheSystemsLanguage)
{
    if (!m_has_default)
        GTEST_SKIP() << "the environment names no language the system knows";
    m_store->SetLanguageID(wxLANGUAGE_DEFAULT);
    auto helper = Helper(m_locale_dir);
    ASSERT_TRUE(helper->Load());
    EXPECT_NE(helper->GetLocale(), nullptr);
    // Saving must keep the "default" marker and not replace it with the concrete language it stood
    // for at the time; otherwise a later change of the system's language would go unnoticed.
    helper->Save();
    EXPECT_EQ(Open()->GetLanguageID(), wxLANGUAGE_DEFAULT);
}

TEST_F(TranslationTest, ChoiceThroughTheDialogIsInForceAndStored)
{
    // With no known language stored, no list entry matches. The index of -1 is then handed on to
    // the dialog as "nothing preselected", which the recorded call confirms.
    m_store->SetLanguageID(wxLANGUAGE_UNKNOWN);
    auto helper = Helper(m_locale_dir);
    wxArrayString names;
    wxArrayLong ids;
    int index = 0;
    helper->GetInstalledLanguages(names, ids, index);
    ASSERT_EQ(index, -1);

    // Cancelled: nothing changes.
    FakeUi::SetChoiceAnswer(-1);
    EXPECT_FALSE(helper->AskUserForLanguage(names, ids, index));
    EXPECT_EQ(helper->GetLocale(), nullptr);
    EXPECT_EQ(m_store->GetLanguageID(), wxLANGUAGE_UNKNOWN);
    const auto asked = FakeUi::CallsTo("ShowSingleChoiceDialog");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Select the language");
    EXPECT_EQ(asked[0].caption, "Language");
    EXPECT_EQ(asked[0].number, -1);
    EXPECT_EQ(FakeUi::LastChoices(), names);

    // Chosen: in force at once, stored and saved.
    FakeUi::SetChoiceAnswer(static_cast<int>(names.size()) - 1);
    LogCapture log;
    ASSERT_TRUE(helper->AskUserForLanguage(names, ids, index));
    EXPECT_EQ(wxGetTranslation("Select the language"), kGermanText);
    EXPECT_TRUE(log.Has("wxTranslationHelper: Path Prefix = \"" + m_locale_dir + "\"", wxLOG_Info));
    EXPECT_TRUE(log.Has("wxTranslationHelper: Catalog Name = \"vossmere\"", wxLOG_Info));
    // Saved explicitly because the helper is still alive here and a new store sees only what is on
    // disk.
    helper->Save();
    EXPECT_EQ(Open()->GetLanguageID(), wxLANGUAGE_GERMAN);

    // Lists of different lengths: no dialog.
    FakeUi::Clear();
    // One more id than there are names, so a chosen position could no longer be matched to a
    // language reliably. The helper must refuse before it asks; the recorded calls were cleared
    // above so that a dialog would show.
    ids.push_back(wxLANGUAGE_FRENCH);
    EXPECT_FALSE(helper->AskUserForLanguage(names, ids, 0));
    EXPECT_TRUE(FakeUi::Calls().empty());
}

TEST_F(TranslationTest, EmptySearchFolderIsTheProgramsFolder)
{
    // The helper takes the folder from the path the program was started with, so the expected
    // value is derived from argv[0] instead of being written out.
    wxAppConsole& app = *wxAppConsole::GetInstance();
    wxTranslationHelper helper(app, wxString(), m_store.get());
    EXPECT_EQ(helper.GetSearchPath(), wxPathOnly(app.argv[0]));
}

} // namespace

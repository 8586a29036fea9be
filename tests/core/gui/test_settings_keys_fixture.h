#ifndef VX_TESTS_CORE_GUI_TEST_SETTINGS_KEYS_FIXTURE_H
#define VX_TESTS_CORE_GUI_TEST_SETTINGS_KEYS_FIXTURE_H

// A fresh store in a temporary HOME; any toolkit assertion fails the test.

#include <functional>

#include <wx/debug.h>

#include "core/test_settings_fixture.h"

class KeysTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        s_asserts.clear();
        m_old_handler = wxSetAssertHandler(&KeysTest::OnAssert);
        m_store = Open();
    }

    void TearDown() override
    {
        m_store.reset();
        wxSetAssertHandler(m_old_handler);
        EXPECT_TRUE(s_asserts.empty()) << s_asserts;
        SettingsTest::TearDown();
    }

    Settings& S() { return *m_store; }

    // Saves, reads the file back into a new store and carries on with that one.
    void Reopen()
    {
        m_store->SaveSettings();
        m_store = Open();
    }

    std::unique_ptr<Settings> m_store;

private:
    static void OnAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg)
    {
        s_asserts += wxString::Format("%s:%d: %s %s\n", file, line, cond, msg);
    }

    static inline wxString s_asserts;
    wxAssertHandler_t m_old_handler = nullptr;
};

#endif

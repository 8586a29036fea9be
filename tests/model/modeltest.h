#ifndef VX_TESTS_MODEL_MODELTEST_H
#define VX_TESTS_MODEL_MODELTEST_H

// What the model suites share: a HOME of their own for the settings store, the global
// objects (content access with its worker) destroyed before the toolkit at the end, as
// the program does, and a battle that records what it would send.

#include "model/ibattle.h"
#include "support/filledoptions.h"
#include "support/temporaryhome.h"
// After the temporary HOME: torn down before it goes.
#include "support/destroyglobals.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/string.h>

#include <vector>

// A battle whose own user is a plain local record; what it would send is recorded as
// "SendHostInfo <flags>", "SendHostInfo <key>", "Update <key>" and "SendUserPosition <nick>".
class LocalBattle : public IBattle
{
public:
    User& GetMe() override { return me; }
    void SendHostInfo(int update) override { sent.push_back(wxString::Format("SendHostInfo %d", update)); }
    void SendHostInfo(const wxString& key) override { sent.push_back("SendHostInfo " + key); }
    void Update(const wxString& key) override { sent.push_back("Update " + key); }
    void SendUserPosition(const User& user) override { sent.push_back("SendUserPosition " + user.GetNick()); }

    User me{"me"};
    std::vector<wxString> sent;
};

// The process-wide content access serves the stand-in library's content for a suite.
// Loading moves the working folder into the engine's: it is put back.
class StandinContentTest : public testing::Test
{
protected:
    static wxString Library() { return wxString::FromUTF8(CORVANE_STANDIN_FULL); }

    static void SetUpTestSuite()
    {
        const wxString cwd = wxGetCwd();
        ASSERT_TRUE(corvane().LoadCorvaneLib(Library()));
        wxSetWorkingDirectory(cwd);
    }
    static void TearDownTestSuite() { corvane().FreeCorvaneLib(); }
};

#endif

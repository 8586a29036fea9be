// The log of a log-on burst through the whole receive path (framing, dispatcher, server
// events, lobby model) as the program sets its log up, in a real file: the same lines, in
// the same order, as the toolkit's plain stream target writes for the same records.
#include "test_naxserver_support.h"

#include "core/logtargets.h"
#include "support/memorysocket/memorysocket.h"

#include <wx/filename.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Returns the server's half of a log-on as one text of 806 lines, each ended by a newline. The
// result depends on nothing outside, so the test can call this twice, once to feed the socket and
// once to learn the length. Names are announced before battles and statuses mention them, except
// where a line says otherwise.
std::string Burst()
{
    std::ostringstream out;
    out << "ACCEPTED player00000\n";
    for (int i = 0; i < 300; ++i)
        out << "ADDUSER player" << 10000 + i << " DE " << 1800 + i << "\n";
    out << "ADDUSER J\xC3\xBCrgen FI 2000\n";
    for (int b = 0; b < 30; ++b) {
        // Battle b belongs to player 10000 + 10b and is joined by the next five. The last one, b =
        // 29, uses player10290 to player10295, still inside the 300 names announced above. The
        // percent sign in the title would garble the log if a line were ever used as a format
        // string.
        out << "BATTLEOPENED " << 1000 + b << " 0 0 player" << 10000 + b * 10 << " 10.0.0." << b
            << " 8452 8 0 0 -12345 Cinder Reach v2\tBattle " << b << " 100% fun\tVeldt Wars 3.1\n";
        for (int k = 1; k <= 5; ++k)
            out << "JOINEDBATTLE " << 1000 + b << " player" << 10000 + b * 10 + k << "\n";
    }
    // The remainder is taken before the shift, so the statuses run through 0, 4, 8 up to 24 and
    // leave the two lowest bits clear.
    for (int i = 0; i < 300; ++i)
        out << "CLIENTSTATUS player" << 10000 + i << " " << (i % 7 << 2) << "\n";
    // A status for nobody: a warning among the lines.
    out << "CLIENTSTATUS nobody 4\n";
    out << "CLIENTSTATUS J\xC3\xBCrgen 1\n";
    out << "SAYPRIVATE someone !secret things\n";
    for (int c = 0; c < 20; ++c)
        out << "CHANNEL channel" << c << " " << c * 7 << " Topic %s of channel " << c << "\n";
    out << "LOGININFOEND\n";
    return out.str();
}

TEST(ProgramLogOfABurst, HoldsWhatThePlainStreamTargetWrites)
{
    // Level, verbosity, active target and the buffer of std::cout belong to the whole process.
    // They are kept here and put back below, so that later tests log as before.
    const wxLogLevel level = wxLog::GetLogLevel();
    const bool verbose = wxLog::GetVerbose();
    std::ostringstream plain;
    wxLog* const previous = wxLog::SetActiveTarget(new wxLogStream(&plain));
    const std::string path = (wxFileName::CreateTempFileName("vx-log-") + ".txt").ToStdString();
    std::filebuf file;
    ASSERT_NE(file.open(path, std::ios::out | std::ios::trunc | std::ios::binary), nullptr);
    // The program's log is caught by giving std::cout the file's buffer, which has to happen
    // before the first record is written.
    std::streambuf* const stdout_buffer = std::cout.rdbuf(&file);
    SetupLogTargets();
    {
        NaxServer server;
        MemorySocket sock{server};
        server.SetSocket(&sock);
        sock.Feed(Burst(), 1337);
        sock.DeliverAll();
        // The socket is declared last and so destroyed first; the server must let go of its
        // pointer before that.
        server.SetSocket(nullptr);
    }
    // Pending records are flushed while both targets still exist. The program's target goes before
    // std::cout gets its old buffer back, so its last output still lands in the file, and the
    // buffer is swapped back before the local filebuf dies.
    wxLog::FlushActive();
    delete wxLog::GetActiveTarget();
    std::cout.rdbuf(stdout_buffer);
    file.close();
    delete wxLog::SetActiveTarget(previous);
    wxLog::SetLogLevel(level);
    wxLog::SetVerbose(verbose);

    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    wxRemoveFile(path);
    // Two empty logs would also compare equal; the length check rules that out.
    EXPECT_GT(written.size(), Burst().size());
    EXPECT_EQ(plain.str(), written);
    for (const char* expected : {"OnUserStatus (  )\n", "calling ui().OnUserStatusChanged( user ) \n",
                                 "ADDUSER J\xC3\xBCrgen FI 2000\n", "Warning: OnUserStatus() failed ! (exception)\n",
                                 "Topic %s of channel 19\n", "LOGININFOEND\n"})
        EXPECT_NE(written.find(expected), std::string::npos) << expected;
}

} // namespace

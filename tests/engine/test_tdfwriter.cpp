/*
 * Checks the exact text TDFWriter produces in the string it is given. Each open section adds one
 * tab of indentation, and Close or the writer's destruction writes the braces still missing. Many
 * tests therefore keep the writer in an inner block and compare the text after it.
 */
#include "engine/tdfwriter.h"

#include "support/logcapture.h"
#include "support/wxprint.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Compared with the logged line, so it has to match the writer's wording.
const char* const kMisuseWarning =
    "error in TDFWriter usage: more LeaveSection() calls than EnterSection(). Please contact vossmere developers";

// Unscoped, so a value can be appended like a number: rank_average is written as 2.
enum Rank { rank_newbie, rank_beginner, rank_average };

TEST(TdfWriter, NestedSectionsWithTypedValues)
{
    wxString text;
    {
        TDFWriter writer(text);
        writer.EnterSection("GAME");
        writer.Append("HostIP", "");
        writer.EnterSection("PLAYER0");
        writer.Append("Spectator", true);
        writer.Append("Ready", false);
        writer.Append("Handicap", -5);
        // Must go out as unsigned; read as a signed number it would be -1.
        writer.Append("Limit", UINT_MAX);
        writer.Append("Rank", rank_average);
        writer.Append("Name", L"Zo\u00eb");
        writer.Append("Mapname", wxString("Dune Sea"));
        // An empty name and value still give a complete entry, "=;".
        writer.Append("", wxString());
    }
    EXPECT_EQ(wxString(L"[GAME]\n"
              "{\n"
              "\tHostIP=;\n"
              "\t[PLAYER0]\n"
              "\t{\n"
              "\t\tSpectator=1;\n"
              "\t\tReady=0;\n"
              "\t\tHandicap=-5;\n"
              "\t\tLimit=4294967295;\n"
              "\t\tRank=2;\n"
              "\t\tName=Zo\u00eb;\n"
              "\t\tMapname=Dune Sea;\n"
              "\t\t=;\n"
              "\t}\n"
              "}\n"),
              text);
}

TEST(TdfWriter, LineBreakHasNoIndentation)
{
    wxString text;
    TDFWriter writer(text);
    writer.EnterSection("A");
    writer.EnterSection("B");
    writer.AppendLineBreak();
    writer.Append("x", 1);
    // The writer is still alive at the comparison, so the two closing braces have to be asked for.
    writer.Close();
    EXPECT_EQ("[A]\n{\n\t[B]\n\t{\n\n\t\tx=1;\n\t}\n}\n", text);
}

TEST(TdfWriter, OpenSectionsCloseInnermostFirst)
{
    wxString text;
    {
        TDFWriter writer(text);
        writer.EnterSection("A");
        writer.EnterSection("B");
    }
    EXPECT_EQ("[A]\n{\n\t[B]\n\t{\n\t}\n}\n", text);

    // Close leaves the writer usable; destruction closes again what was opened since.
    wxString reused;
    {
        TDFWriter writer(reused);
        writer.EnterSection("A");
        // Brings the depth back to 0, which is why B starts without a tab.
        writer.Close();
        writer.EnterSection("B");
    }
    EXPECT_EQ("[A]\n{\n}\n[B]\n{\n}\n", reused);
}

TEST(TdfWriter, UnmatchedLeaveSectionWarnsAtClose)
{
    LogCapture log;
    wxString text;
    {
        TDFWriter writer(text);
        // The brace is written at once and the depth becomes -1.
        writer.LeaveSection();
        writer.Append("x", "1"); // depth below 0 indents nothing
        EXPECT_EQ("}\nx=1;\n", text);
        writer.Close();
        EXPECT_EQ("}\nx=1;\n", text);
        EXPECT_TRUE(log.Has(kMisuseWarning, wxLOG_Warning));
        // Without this the warning from Close would satisfy the check after the block.
        log.Clear();
    }
    EXPECT_TRUE(log.Has(kMisuseWarning, wxLOG_Warning)); // destruction closes once more
    EXPECT_EQ("}\nx=1;\n", text);
}

TEST(TdfWriter, AppendsAfterWhatTheTargetHeld)
{
    wxString text = "kept\n";
    {
        // A writer that is never used adds nothing, not even when it is destroyed.
        TDFWriter untouched(text);
    }
    EXPECT_EQ("kept\n", text);
    {
        TDFWriter writer(text);
        // Neither ";" nor a line break is escaped; the entry's own ";" follows the "}".
        writer.Append("a", "b;c\n}"); // copied as it is
    }
    EXPECT_EQ("kept\na=b;c\n};\n", text);
}

} // namespace

// A chat line takes its stamp and its styles from the chat settings of the moment.
#include "chat/chatline.h"
#include "core/settings.h"
#include "support/temporaryhome.h"
#include "support/wxprint.h"

#include <gtest/gtest.h>

TEST(ChatLineTest, StampAndStylesComeFromTheChatSettings)
{
    // Hour, minute and second are 18, 5 and 9, so the expected "[18:05:09]" shows that single
    // digits are padded to two. The date plays no part in the stamp.
    const wxDateTime evening(1, wxDateTime::Mar, 2024, 18, 5, 9);
    EXPECT_EQ(ChatLineStamp(evening), "[18:05:09]");

    // The colours are set before the line is made, because MakeChatLine reads the settings when it
    // is called.
    settings().SetChatColourTime(wxColour("#102030"));
    settings().SetChatColourBackground(wxColour("#FFFFEE"));
    // Size 11 and bold differ from the stamp's size 8, so a mix-up of the two fonts would show.
    const wxFont bold(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    const ChatLine line = MakeChatLine(" <bob> hi", *wxRED, bold, evening);
    EXPECT_EQ(line.text, " <bob> hi");
    EXPECT_EQ(line.stamp, "[18:05:09]");
    EXPECT_EQ(line.stamp_style.GetTextColour(), wxColour("#102030"));
    EXPECT_EQ(line.stamp_style.GetBackgroundColour(), wxColour("#FFFFEE"));
    EXPECT_EQ(line.stamp_style.GetFont().GetPointSize(), 8);  // the chat font's default
    EXPECT_EQ(line.stamp_style.GetAlignment(), wxTEXT_ALIGNMENT_DEFAULT);
    EXPECT_EQ(line.text_style.GetTextColour(), *wxRED);
    EXPECT_EQ(line.text_style.GetBackgroundColour(), wxColour("#FFFFEE"));
    EXPECT_EQ(line.text_style.GetFont().GetPointSize(), 11);
    EXPECT_EQ(line.text_style.GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

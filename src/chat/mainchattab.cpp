/*
 * Keeps the notebook of chat pages and draws the icons on its tabs. The constructor fills
 * m_imagelist with small pictures and tinted copies, whose indices are the icon numbers the panels
 * carry. To open a chat, an AddChatPanel call first looks for a page of the same kind and title
 * and binds it again if needed; otherwise it makes a new ChatPanel. Panels raise their own icons,
 * and this class puts the plain one back when a page is selected. Private pages stay open when
 * their user goes offline, and RejoinChannels ties pages to the new session by their titles.
 */
#include "chat/mainchattab.h"

#include <wx/aui/auibook.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <algorithm>

#include "chat/chatpanel.h"
#include "core/settings.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"
#include "ui/ui.h"

namespace {

constexpr int kTabIconSize = 12;
// Tabs can be closed by the button on the active tab or by a middle click.
constexpr long kChatNotebookStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                    wxAUI_NB_TAB_EXTERNAL_MOVE | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON |
                                    wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_MIDDLE_CLICK_CLOSE;

// The tint replaces these, darkest, middle and brightest of each picture.
const wxColour kChannelDark(0xA4, 0x93, 0x00);
const wxColour kChannelMiddle(0xFF, 0xE4, 0x00);
const wxColour kChannelBright(0xFF, 0xFD, 0xEA);
const wxColour kServerBody(0xD3, 0xD3, 0xD3);
const wxColour kServerBright(0xF9, 0xF9, 0xF9);
const wxColour kServerScreen(0x00, 0xB4, 0xFF);
// The mask: none of the template colours.
const wxColour kMask(0xFF, 0x00, 0xFF);

// Our own 12x12 pictures. '.' is transparent, 'k' the black outline (also drawn around
// every shape pixel), '#' a bevelled shape pixel in the row's three shades, any other
// letter a fixed colour of the palette below.
struct Picture {
    // Each row must hold kTabIconSize characters, since the drawing code indexes it without
    // checking its length.
    const char* rows[kTabIconSize];
    wxColour bright, middle, dark;
};

// The shades follow the edges: the pixel at column 1, row 1 has nothing above it and is bright,
// while the one at column 2, row 2 has shape on all four sides and is middle.
const Picture kCross = {{"............", ".##......##.", ".###....###.", "..###..###..", "...######...",
                         "....####....", "....####....", "...######...", "..###..###..", ".###....###.",
                         ".##......##.", "............"},
                        wxColour(0xFF, 0xB6, 0xAA), wxColour(0xFF, 0x24, 0x00), wxColour(0xB0, 0x00, 0x00)};
// Built from letters with fixed colours instead of '#'. The pictures copy the colour constants
// during static initialisation, which runs in the order of definition, so those constants must
// stay above them.
const Picture kServer = {{"............", ".BBBBBBBBBB.", ".BssssssssD.", ".BssssssssD.", ".BssssssssD.",
                          ".BssssssssD.", ".BDDDDDDDlD.", "....gggg....", "..BBBBBBBB..", "..DDDDDDDD..",
                          "............", "............"},
                         kServerBright, kServerBody, kServerBody};
const Picture kChannel = {{"............", "...##..##...", "...##..##...", ".##########.", ".##########.",
                           "...##..##...", "...##..##...", ".##########.", ".##########.", "...##..##...",
                           "...##..##...", "............"},
                          kChannelBright, kChannelMiddle, kChannelDark};
const Picture kPrivate = {{"............", "....####....", "..########..", "..#k####k#..", ".##########.",
                           ".##########.", ".##r####r##.", ".###rrrr###.", "..########..", "...######...",
                           "....####....", "............"},
                          kChannelBright, kChannelMiddle, kChannelDark};

// Takes coordinates outside the picture and answers false for them, so callers can ask about the
// neighbours of a border pixel without checks of their own.
bool IsShape(const Picture& picture, int x, int y)
{
    return x >= 0 && y >= 0 && x < kTabIconSize && y < kTabIconSize && picture.rows[y][x] != '.';
}

// Call it for shape pixels only; a '.' would fall through to the shading.
wxColour PixelColour(const Picture& picture, int x, int y)
{
    switch (picture.rows[y][x]) {
    case 'k': return *wxBLACK;
    case 'r': return wxColour(0xFF, 0x00, 0x00);
    case 'g': return wxColour(0xA0, 0xA0, 0xA0);
    case 'l': return wxColour(0x00, 0xFF, 0x2A);
    case 's': return kServerScreen;
    case 'B': return kServerBright;
    case 'D': return kServerBody;
    default: break;
    }
    // Light comes from the top left. This test runs first, so a pixel open both above and below is
    // bright, not dark.
    if (!IsShape(picture, x, y - 1) || !IsShape(picture, x - 1, y))
        return picture.bright;
    if (!IsShape(picture, x, y + 1) || !IsShape(picture, x + 1, y))
        return picture.dark;
    return picture.middle;
}

wxBitmap Draw(const Picture& picture)
{
    wxImage image(kTabIconSize, kTabIconSize);
    for (int y = 0; y < kTabIconSize; ++y) {
        for (int x = 0; x < kTabIconSize; ++x) {
            wxColour colour = kMask;
            if (IsShape(picture, x, y)) {
                colour = PixelColour(picture, x, y);
            } else {
                // A transparent pixel that touches the shape on any side or corner turns black.
                // This is why the pictures keep an empty border: a shape pixel on the edge would
                // have no room for its outline.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (IsShape(picture, x + dx, y + dy))
                            colour = *wxBLACK;
            }
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
        }
    }
    // Pixels still in kMask become transparent here, so no picture may use that colour itself.
    image.SetMaskColour(kMask.Red(), kMask.Green(), kMask.Blue());
    return wxBitmap(image);
}

void Replace(wxImage& image, const wxColour& from, const wxImage::RGBValue& to)
{
    image.Replace(from.Red(), from.Green(), from.Blue(), to.red, to.green, to.blue);
}

// Maps each raised icon back to the plain one of its kind. An icon that is plain already comes
// back unchanged, which LowerIcon uses to see that there is nothing to do.
int PlainIcon(int icon)
{
    switch (icon) {
    case ChatPanel::ICON_CHANNEL_JOINLEAVE:
    case ChatPanel::ICON_CHANNEL_MESSAGE:
    case ChatPanel::ICON_CHANNEL_IMPORTANT: return ChatPanel::ICON_CHANNEL;
    case ChatPanel::ICON_PRIVATE_JOINLEAVE:
    case ChatPanel::ICON_PRIVATE_MESSAGE:
    case ChatPanel::ICON_PRIVATE_IMPORTANT: return ChatPanel::ICON_PRIVATE;
    case ChatPanel::ICON_SERVER_IMPORTANT: return ChatPanel::ICON_SERVER;
    default: return icon;
    }
}

// The channel pages that are not joined again after a login.
const char* const kNotRejoined = "vossmere";

} // namespace

wxBEGIN_EVENT_TABLE(MainChatTab, wxScrolledWindow)
    EVT_AUINOTEBOOK_PAGE_CHANGED(MainChatTab::kNotebookId, MainChatTab::OnTabsChanged)
    EVT_AUINOTEBOOK_PAGE_CLOSE(MainChatTab::kNotebookId, MainChatTab::OnTabClose)
wxEND_EVENT_TABLE()

MainChatTab::MainChatTab(wxWindow* parent, Ui& ui)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0),
      m_ui(ui),
      m_imagelist(kTabIconSize, kTabIconSize, true, 1)
{
    RegisterPane(this, "mainchattab");
    // The event table is tied to kNotebookId, so the notebook has to be created with that id for
    // the handlers to run.
    m_chat_tabs = AddPageNotebook(this, kChatNotebookStyle, kNotebookId);

    const wxBitmap cross = Draw(kCross);
    const wxBitmap server = Draw(kServer);
    const wxBitmap channel = Draw(kChannel);
    const wxBitmap priv = Draw(kPrivate);
    // The order of these additions fixes the indices: cross 0, server 1, channel 2, private 3, and
    // the tinted ones from 4 on. The ChatPanel::ICON_ constants are used as indices into this
    // list, so a change of order has to be made in both.
    for (const wxBitmap* picture : {&cross, &server, &channel, &priv})
        m_imagelist.Add(*picture);
    const wxColour joinpart = settings().GetChatColourJoinPart();
    const wxColour mine = settings().GetChatColourMine();
    const wxColour highlight = settings().GetChatColourHighlight();
    // Join and leave, message and important pairs for channel and private pages come first, then
    // the single tinted server picture.
    const std::pair<const wxBitmap*, wxColour> tinted[] = {
        {&channel, joinpart}, {&priv, joinpart},  {&channel, mine}, {&priv, mine},
        {&channel, highlight}, {&priv, highlight}, {&server, settings().GetChatColourError()},
    };
    for (const auto& [picture, colour] : tinted)
        m_imagelist.Add(wxBitmap(TintTabIcon(*picture, colour)));

    GetSizer()->SetSizeHints(this);
    SetScrollRate(3, 3);
    Layout();
}

// Keeps the hue and saturation of the colour and varies its brightness: light has 90 percent of it
// and dark 50. For (200, 100, 0) that gives about (180, 90, 0) and (100, 50, 0).
wxImage MainChatTab::TintTabIcon(const wxBitmap& picture, const wxColour& colour)
{
    const wxImage::HSVValue hsv = wxImage::RGBtoHSV(wxImage::RGBValue(colour.Red(), colour.Green(), colour.Blue()));
    const wxImage::HSVValue light_hsv(hsv.hue, hsv.saturation, std::clamp(hsv.value - 0.1 * hsv.value, 0.0, 1.0));
    const wxImage::HSVValue dark_hsv(hsv.hue, hsv.saturation, std::clamp(hsv.value - 0.5 * hsv.value, 0.0, 1.0));
    const wxImage::RGBValue light = wxImage::HSVtoRGB(light_hsv);
    const wxImage::RGBValue dark = wxImage::HSVtoRGB(dark_hsv);
    const wxImage::RGBValue own(colour.Red(), colour.Green(), colour.Blue());

    wxImage image = picture.ConvertToImage();
    // The channel and private pictures use the first three template colours and the server picture
    // the last three, so one set of replacements serves them all. The black outline and the other
    // fixed colours are no templates and keep their look.
    Replace(image, kChannelDark, dark);
    Replace(image, kChannelMiddle, light);
    Replace(image, kChannelBright, own);
    Replace(image, kServerBody, dark);
    Replace(image, kServerBright, light);
    Replace(image, kServerScreen, own);
    return image;
}

// Gives null for an index past the end and for a page that is not a ChatPanel, so callers have to
// check the result.
ChatPanel* MainChatTab::PanelAt(size_t page) const
{
    return page < m_chat_tabs->GetPageCount() ? dynamic_cast<ChatPanel*>(m_chat_tabs->GetPage(page)) : nullptr;
}

// Looks pages up by kind and tab title, ignoring case. The kind has to match too, as a channel and
// a user may share a name.
ChatPanel* MainChatTab::FindPanel(int kind, const wxString& name) const
{
    const wxString wanted = name.Lower();
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel != nullptr && panel->GetPanelType() == kind && m_chat_tabs->GetPageText(i).Lower() == wanted)
            return panel;
    }
    return nullptr;
}

ChatPanel* MainChatTab::GetActiveChatPanel()
{
    const int page = m_chat_tabs->GetSelection();
    return page == wxNOT_FOUND ? nullptr : PanelAt(static_cast<size_t>(page));
}

ChatPanel* MainChatTab::GetChannelChatPanel(const wxString& channel)
{
    return FindPanel(PanelKindChannel, channel);
}

ChatPanel* MainChatTab::GetUserChatPanel(const wxString& nick)
{
    return FindPanel(PanelKindPrivate, nick);
}

// Unlike FindPanel it compares titles exactly, and it brings the page it finds to the front.
ChatPanel* MainChatTab::ReusePanel(int kind, const wxString& name)
{
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel == nullptr || panel->GetPanelType() != kind || m_chat_tabs->GetPageText(i) != name)
            continue;
        m_chat_tabs->SetSelection(i);
        // Selecting the selected page sends no page-changed event.
        LowerIcon(i);
        return panel;
    }
    return nullptr;
}

// Puts the new page before the last one, which therefore stays last: with 3 pages it goes in at
// index 2. An empty notebook gets it at 0. The new page is selected at once.
void MainChatTab::InsertPanel(ChatPanel* panel, const wxString& title, int icon)
{
    const size_t count = m_chat_tabs->GetPageCount();
    m_chat_tabs->InsertPage(count > 0 ? count - 1 : 0, panel, title, true, m_imagelist.GetBitmap(icon));
}

ChatPanel* MainChatTab::AddChatPanel(Server& server, const wxString& name)
{
    if (ChatPanel* panel = ReusePanel(PanelKindServer, name)) {
        if (panel->GetServer() != &server)
            panel->SetServer(&server);
        return panel;
    }
    auto* panel = new ChatPanel(m_chat_tabs, m_ui, server, &m_imagelist);
    InsertPanel(panel, name, ChatPanel::ICON_SERVER);
    return panel;
}

ChatPanel* MainChatTab::AddChatPanel(User& user)
{
    if (ChatPanel* panel = ReusePanel(PanelKindPrivate, user.GetNick())) {
        if (panel->GetUser() != &user)
            panel->SetUser(&user);
        return panel;
    }
    // Taken before the insertion, which selects the new page. With 5 pages and page 2 selected,
    // the new one goes in at 4 and page 2 comes to the front again. From page 0, or with nothing
    // selected, the new page stays in front.
    const int selected = m_chat_tabs->GetSelection();
    auto* panel = new ChatPanel(m_chat_tabs, m_ui, user, &m_imagelist);
    InsertPanel(panel, user.GetNick(), ChatPanel::ICON_PRIVATE);
    // Opened from a page in the middle, the new page waits in the background.
    if (selected > 0)
        m_chat_tabs->SetSelection(static_cast<size_t>(selected));
    return panel;
}

ChatPanel* MainChatTab::AddChatPanel(Channel& channel)
{
    if (ChatPanel* panel = ReusePanel(PanelKindChannel, channel.GetName())) {
        // Also when the page shows the channel already but the channel no longer points
        // back (a join answered again): unbound, the page would outlive the channel.
        if (panel->GetChannel() != &channel || channel.uidata.panel != panel)
            panel->SetChannel(&channel);
        return panel;
    }
    auto* panel = new ChatPanel(m_chat_tabs, m_ui, channel, &m_imagelist);
    InsertPanel(panel, channel.GetName(), ChatPanel::ICON_CHANNEL);
    panel->FocusInputBox();
    return panel;
}

// Returns false for null and for a panel that is not in the notebook. DeletePage destroys the
// panel with its page, so the pointer must not be used after a true result.
bool MainChatTab::RemoveChatPanel(ChatPanel* panel)
{
    if (panel == nullptr)
        return false;
    const int page = m_chat_tabs->GetPageIndex(panel);
    if (page == wxNOT_FOUND)
        return false;
    m_chat_tabs->DeletePage(static_cast<size_t>(page));
    return true;
}

// Does nothing unless a private page for the nick is open. The page may still be unbound from an
// earlier logoff, so it gets the user before it prints its line.
void MainChatTab::OnUserConnected(User& user)
{
    ChatPanel* panel = GetUserChatPanel(user.GetNick());
    if (panel == nullptr)
        return;
    panel->SetUser(&user);
    panel->OnUserConnected();
}

void MainChatTab::OnUserDisconnected(User& user)
{
    ChatPanel* panel = GetUserChatPanel(user.GetNick());
    if (panel == nullptr)
        return;
    panel->OnUserDisconnected();
    // The page stays open without a user, and OnUserConnected finds it again by its title.
    panel->SetUser(nullptr);
}

// The pages themselves are the record of what was open: a channel is joined again by its tab
// title, and a private page is bound to the user now known under its nick. A private page whose
// user is not online is left as it is.
void MainChatTab::RejoinChannels()
{
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel == nullptr)
            continue;
        const wxString name = m_chat_tabs->GetPageText(i);
        if (panel->GetPanelType() == PanelKindChannel) {
            // The log-on's auto-join may have asked for it already.
            const bool sent = m_ui.HasServer() && m_ui.GetServer().IsJoinSent(name);
            if (name != kNotRejoined && !sent)
                m_ui.JoinChannel(name, wxEmptyString);
        } else if (panel->GetPanelType() == PanelKindPrivate && m_ui.IsConnected()) {
            // Fetched only after IsConnected, and the user only after UserExists, so neither is
            // asked for while absent.
            Server& server = m_ui.GetServer();
            if (server.UserExists(name))
                panel->SetUser(&server.GetUser(name));
        }
    }
}

void MainChatTab::UpdateNicklistHighlights()
{
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel != nullptr && panel->GetPanelType() == PanelKindChannel)
            panel->UpdateNicklistHighlights();
    }
}

void MainChatTab::Update()
{
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel != nullptr && panel->GetPanelType() == PanelKindChannel)
            panel->SortNickList();
    }
}

// Resets the index in the panel as well as the bitmap. SetIconHighlight compares against that
// index, so with a stale one the next message could look already marked and leave the tab plain.
void MainChatTab::LowerIcon(size_t page)
{
    ChatPanel* panel = PanelAt(page);
    if (panel == nullptr)
        return;
    const int plain = PlainIcon(panel->GetIconIndex());
    if (plain == panel->GetIconIndex())
        return;
    panel->SetIconIndex(plain);
    m_chat_tabs->SetPageBitmap(page, m_imagelist.GetBitmap(plain));
}

void MainChatTab::OnTabsChanged(wxAuiNotebookEvent& event)
{
    wxLogVerbose("OnTabsChanged (  )");
    // Skipped first, so that the early returns below still let other handlers see the event.
    event.Skip();
    const int old_selection = event.GetOldSelection();
    const int selection = event.GetSelection();
    // There is no old selection when the first page appears, and nothing to lower then.
    if (old_selection < 0 || selection < 0)
        return;
    if (PanelAt(static_cast<size_t>(selection)) == nullptr) {
        wxLogError("Newpage NULL.");
        return;
    }
    LowerIcon(static_cast<size_t>(selection));
}

void MainChatTab::OnTabClose(wxAuiNotebookEvent& event)
{
    event.Skip();
    const int page = event.GetSelection();
    ChatPanel* panel = page == wxNOT_FOUND ? nullptr : PanelAt(static_cast<size_t>(page));
    // Runs while the panel still exists, as the event comes before the page is removed. Only a
    // channel has to be left; pages of other kinds just close.
    if (panel != nullptr && panel->GetPanelType() == PanelKindChannel)
        panel->Part();
}

/*
 * Turns the user's choices for a game against bots into changes of one battle object, which the
 * page owns, and finally hands that battle to the start call. Event handlers read a control and
 * either write to the battle themselves or go through SetMap and SetMod; the minimap is given the
 * same battle and is refreshed through UpdateMinimap. The rows of the map and game lists double as
 * indices for the lookups in corvane(), followed by one closing row for no choice, so both lists
 * must be filled before a row is used.
 */
#include "battleroom/singleplayertab.h"

#include "battleroom/addbotdialog.h"
#include "battleroom/mainsingleplayertab.h"
#include "content/icorvane.h"
#include "core/checks.h"
#include "core/settings.h"
#include "mapview/mapctrl.h"
#include "mapview/mapselectdialog.h"
#include "ui/auimanagercontainer.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uiutils.h"
#include "widgets/colorbutton.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <vector>

namespace {

// One bit for each kind of change, passed to SendHostInfo once the battle holds the new value.
// SetMod passes two of them, in separate calls.
const int kStartPosTypeBit = 0x20;
const int kRestrictionsBit = 0x200;
const int kMapBit = 0x400;
const int kGameBit = 0x800;

} // namespace

// The ids come from the header's enum and are given to the controls in the constructor; a control
// created with another id would not reach its handler.
wxBEGIN_EVENT_TABLE(SinglePlayerTab, wxScrolledWindow)
    EVT_CHOICE(SP_MAP_PICK, SinglePlayerTab::OnMapSelected)
    EVT_CHOICE(SP_MOD_PICK, SinglePlayerTab::OnModSelected)
    EVT_BUTTON(SP_BROWSE_MAP, SinglePlayerTab::OnMapBrowse)
    EVT_BUTTON(SP_ADD_BOT, SinglePlayerTab::OnAddBotClicked)
    EVT_BUTTON(SP_START, SinglePlayerTab::OnStart)
    EVT_CHECKBOX(SP_RANDOM, SinglePlayerTab::OnRandomChecked)
    EVT_CHECKBOX(SP_SPECTATE, SinglePlayerTab::OnSpectatorChecked)
    EVT_BUTTON(SP_COLOUR, SinglePlayerTab::OnColourClicked)
    EVT_MOUSEWHEEL(SinglePlayerTab::OnMouseWheel)
wxEND_EVENT_TABLE()

SinglePlayerTab::SinglePlayerTab(wxWindow* parent, Ui& ui, MainSinglePlayerTab& msptab)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
      m_ui(ui),
      m_battle(ui, &msptab)
{
    RegisterPane(this, "singleplayertab");

    auto* main_sizer = new wxBoxSizer(wxVERTICAL);
    // The minimap gets the address of m_battle, which exists by now because members are built
    // before the constructor's body runs.
    m_minimap = new MapCtrl(this, 100, &m_battle, m_ui, false, false, true, true);
    m_minimap->SetToolTip(TooltipIfEnabled(_("You can drag the sun/bot icon around to define start position.\n "
                                             "Hover over the icon for a popup that lets you change side, ally and "
                                             "bonus.")));
    // On this toolkit the wheel goes to the window under the pointer.
    m_minimap->Bind(wxEVT_MOUSEWHEEL, &SinglePlayerTab::OnMinimapWheel, this);
    main_sizer->Add(m_minimap, 1, wxEXPAND | wxALL, 5);

    auto* ctrl_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_map_lbl = new wxStaticText(this, wxID_ANY, _("Map:"));
    ctrl_sizer->Add(m_map_lbl, 0, wxALL, 5);
    m_map_pick = new wxChoice(this, SP_MAP_PICK);
    ctrl_sizer->Add(m_map_pick, 1, wxALL, 5);
    m_select_btn = new wxButton(this, SP_BROWSE_MAP, "...", wxDefaultPosition, wxSize(22, 22), wxBU_EXACTFIT);
    ctrl_sizer->Add(m_select_btn, 0, wxTOP | wxBOTTOM | wxRIGHT, 5);
    m_mod_lbl = new wxStaticText(this, wxID_ANY, _("Mod:"));
    ctrl_sizer->Add(m_mod_lbl, 0, wxALL, 5);
    m_mod_pick = new wxChoice(this, SP_MOD_PICK);
    ctrl_sizer->Add(m_mod_pick, 1, wxALL, 5);
    m_addbot_btn = new wxButton(this, SP_ADD_BOT, _("Add bot..."), wxDefaultPosition, wxSize(80, 22));
    ctrl_sizer->Add(m_addbot_btn, 0, wxALL, 5);
    main_sizer->Add(ctrl_sizer, 0, wxEXPAND);

    m_buttons_sep = new wxStaticLine(this);
    main_sizer->Add(m_buttons_sep, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* buttons_sizer = new wxBoxSizer(wxHORIZONTAL);
    buttons_sizer->AddStretchSpacer(1);
    // Starts with the colour that OnColourClicked puts into the settings.
    m_colour_btn = new ColorButton(this, SP_COLOUR, settings().GetMyLastColour(), wxDefaultPosition, wxSize(30, 22),
                                   wxBU_AUTODRAW, wxDefaultValidator, "button");
    buttons_sizer->Add(m_colour_btn, 0);
    m_spectator_check = new wxCheckBox(this, SP_SPECTATE, _("Spectate only"));
    buttons_sizer->Add(m_spectator_check, 0, wxALL, 5);
    m_random_check = new wxCheckBox(this, SP_RANDOM, _("Random start positions"));
    buttons_sizer->Add(m_random_check, 0, wxALL, 5);
    m_start_btn = new wxButton(this, SP_START, _("Start"), wxDefaultPosition, wxSize(80, 22));
    buttons_sizer->Add(m_start_btn, 0, wxALL, 5);
    main_sizer->Add(buttons_sizer, 0, wxEXPAND);

    // A wxScrolledWindow does not scroll until it has a scroll rate; here one step is 3 pixels
    // both ways.
    SetScrollRate(3, 3);
    SetSizer(main_sizer);
    Layout();

    // The lists are filled last: the reloads may disable the Add bot button or call SetMap and
    // SetMod, which refresh the minimap, so those controls must exist already.
    ReloadMaplist();
    ReloadModlist();
}

SinglePlayerTab::~SinglePlayerTab()
{
    // Undoes RegisterPane while the page and its children are still whole.
    DetachPane(this);
    // The minimap shows the battle member, which goes before the window base would
    // destroy the children.
    DestroyChildren();
}

void SinglePlayerTab::UpdateMinimap()
{
    m_minimap->UpdateMinimap();
}

// Refills the list and then looks for the battle's map by its displayed name, so the choice
// survives a reload even if its row number has changed.
void SinglePlayerTab::ReloadMaplist()
{
    m_map_pick->Clear();
    const wxArrayString maps = corvane().GetMapList();
    // Each map is inserted at its own index, because SetMap later passes the row straight to
    // GetMapEx.
    for (size_t i = 0; i < maps.size(); ++i)
        m_map_pick->Insert(RefineMapname(maps[i]), static_cast<unsigned int>(i));
    const unsigned int none = m_map_pick->Append(_("-- Select one --"));
    if (!m_battle.GetHostMapName().empty()) {
        // The first entry of that display form.
        m_map_pick->SetSelection(m_map_pick->FindString(RefineMapname(m_battle.GetHostMapName()), true));
        // The battle names a map that is not in the list. Going through SetMap empties it in the
        // battle too, instead of only moving the selection.
        if (m_map_pick->GetSelection() == wxNOT_FOUND)
            SetMap(none);
    } else {
        // The battle has no map already, so only the controls need setting and nothing is sent.
        m_map_pick->SetSelection(static_cast<int>(none));
        m_addbot_btn->Disable();
    }
}

// Works like ReloadMaplist, but game names are shown unchanged, so the battle's name is looked up
// without RefineMapname.
void SinglePlayerTab::ReloadModlist()
{
    m_mod_pick->Clear();
    const wxArrayString mods = corvane().GetModList();
    for (size_t i = 0; i < mods.size(); ++i)
        m_mod_pick->Insert(mods[i], static_cast<unsigned int>(i));
    const unsigned int none = m_mod_pick->Append(_("-- Select one --"));
    if (m_battle.GetHostModName().empty()) {
        m_mod_pick->SetSelection(static_cast<int>(none));
        return;
    }
    m_mod_pick->SetSelection(m_mod_pick->FindString(m_battle.GetHostModName(), true));
    if (m_mod_pick->GetSelection() == wxNOT_FOUND)
        SetMod(none);
}

// Puts the map of a row into the battle, refreshes the minimap, sends the change and shows the row
// as selected. Exceptions are logged and go no further, so callers get no sign of a failure.
void SinglePlayerTab::SetMap(unsigned int index)
{
    // Disabled first and enabled again only after the map has been set, so bots cannot be added
    // while no map is chosen or when the lookup throws.
    m_addbot_btn->Disable();
    const unsigned int count = m_map_pick->GetCount();
    // The closing row is count - 1. With three maps the count is 4: rows 0 to 2 are maps, and 3 or
    // more means none. The list must hold at least that closing row, since count - 1 would wrap
    // around on an empty one.
    if (index < count - 1) {
        try {
            const CorvaneMap map = corvane().GetMapEx(static_cast<int>(index));
            m_battle.SetHostMap(map.name, map.hash);
            m_addbot_btn->Enable();
        } catch (const std::exception& e) {
            wxLogDebug("choosing map %u: %s", index, e.what());
        }
    } else {
        m_battle.SetHostMap(wxEmptyString, wxEmptyString);
    }
    // A try block of its own, so the refresh and the message are still attempted after a failed
    // lookup.
    try {
        m_minimap->UpdateMinimap();
        m_battle.SendHostInfo(kMapBit);
    } catch (const std::exception& e) {
        wxLogDebug("choosing map %u: %s", index, e.what());
    }
    // Needed for calls that do not come from the list itself, such as the map browser's.
    // SetSelection raises no choice event, so this does not lead back into OnMapSelected. An index
    // past the end leaves nothing selected.
    m_map_pick->SetSelection(index < count ? static_cast<int>(index) : wxNOT_FOUND);
}

// The counterpart of SetMap for games, with the same meaning of the closing row. It leaves the Add
// bot button alone, which depends on the map only.
void SinglePlayerTab::SetMod(unsigned int index)
{
    const unsigned int count = m_mod_pick->GetCount();
    try {
        if (index < count - 1) {
            // The lookup comes before both setters, so if it throws, the battle keeps its former
            // game.
            const CorvaneMod mod = corvane().GetMod(static_cast<int>(index));
            m_battle.SetLocalMod(mod);
            m_battle.SetHostMod(mod.name, mod.hash);
        } else {
            m_battle.SetHostMod(wxEmptyString, wxEmptyString);
        }
    } catch (const std::exception& e) {
        wxLogDebug("choosing game %u: %s", index, e.what());
    }
    try {
        m_minimap->UpdateMinimap();
        // Both messages share the try block: if the first throws, the second is not sent.
        m_battle.SendHostInfo(kRestrictionsBit);
        m_battle.SendHostInfo(kGameBit);
    } catch (const std::exception& e) {
        wxLogDebug("choosing game %u: %s", index, e.what());
    }
    m_mod_pick->SetSelection(index < count ? static_cast<int>(index) : wxNOT_FOUND);
}

// Brings the page in line with a map that was changed in the battle elsewhere. It only reads the
// battle and sends nothing, so a change reported here causes no further one.
void SinglePlayerTab::Update(const wxString& tag)
{
    long group = 0;
    // A tag is split at its first underscore: "3_mapname" gives group 3 and key "mapname". A group
    // that is no number counts as 0, and a tag without an underscore has an empty key, which ends
    // the method below.
    if (!tag.BeforeFirst('_').ToLong(&group))
        group = 0;
    const wxString key = tag.AfterFirst('_');
    if (group != PrivateOptions || key != "mapname")
        return;
    m_addbot_btn->Disable();
    try {
        // The map's index is used as a row directly, which relies on ReloadMaplist keeping the
        // order of the map list. If anything here throws, the Add bot button stays disabled.
        m_map_pick->SetSelection(corvane().GetMapIndex(m_battle.GetHostMapName()));
        m_minimap->UpdateMinimap();
        m_addbot_btn->Enable();
    } catch (const std::exception& e) {
        wxLogDebug("showing the map: %s", e.what());
    }
}

void SinglePlayerTab::OnMapSelected(wxCommandEvent& /*event*/)
{
    // With nothing selected GetSelection gives -1, which becomes the largest unsigned value and so
    // counts as no choice in SetMap.
    SetMap(static_cast<unsigned int>(m_map_pick->GetSelection()));
}

void SinglePlayerTab::OnModSelected(wxCommandEvent& /*event*/)
{
    SetMod(static_cast<unsigned int>(m_mod_pick->GetSelection()));
}

void SinglePlayerTab::OnMapBrowse(wxCommandEvent& /*event*/)
{
    wxLogVerbose("OnMapBrowse (  )");
    MapSelectDialog dlg(&m_ui.mw(), m_ui);
    if (dlg.ShowModal() != wxID_OK || dlg.GetSelectedMap() == nullptr)
        return;
    const wxString name = dlg.GetSelectedMap()->name;
    wxLogVerbose("OnMapBrowse ( %s )", name);
    // The rows show refined names, so the dialog's name has to be refined as well before it can
    // match. A map that is not in the list leaves the present choice as it is.
    const int index = m_map_pick->FindString(RefineMapname(name), true);
    if (index != wxNOT_FOUND)
        SetMap(static_cast<unsigned int>(index));
}

void SinglePlayerTab::OnAddBotClicked(wxCommandEvent& /*event*/)
{
    AddBotDialog dlg(this, m_battle, true);
    if (dlg.ShowModal() != wxID_OK)
        return;
    UserBattleStatus status;
    status.owner = m_battle.GetMe().GetNick();
    status.ai_library = dlg.GetAIShortName();
    status.ai_version = dlg.GetAIVersion();
    // Team, ally and colour are asked for before the bot joins, so they are worked out from the
    // players present so far.
    status.team = m_battle.GetFreeTeam(false);
    status.ally = m_battle.GetFreeAlly(false);
    status.colour = m_battle.GetFreeColour();
    // The name follows the team number: team 2 gives "Bot2".
    const wxString nick = wxString::Format("Bot%d", status.team);
    User* bot = &m_battle.OnBotAdded(nick, status);
    ASSERT_LOGIC(bot != nullptr, "bot == 0");
    m_minimap->UpdateMinimap();
}

void SinglePlayerTab::OnColourClicked(wxCommandEvent& /*event*/)
{
    static const wxString caption = _("Choose color");
    User& me = m_battle.GetMe();
    const wxColour colour = GetColourFromUser(this, me.GetBattleStatus().colour, caption, "Default");
    // No valid colour came back, so the settings, the battle and the button all stay unchanged.
    if (!colour.IsOk())
        return;
    settings().SetMyLastColour(colour);
    m_battle.ForceColour(me, colour);
    m_colour_btn->SetColor(colour);
    m_minimap->UpdateMinimap();
}

void SinglePlayerTab::OnSpectatorChecked(wxCommandEvent& /*event*/)
{
    // Written straight into the own user's status; unlike the map and game choices, this sends no
    // host info.
    m_battle.GetMe().GetBattleStatus().spectator = m_spectator_check->IsChecked();
    m_minimap->UpdateMinimap();
}

void SinglePlayerTab::OnRandomChecked(wxCommandEvent& /*event*/)
{
    // The option is stored as text: ticked gives "1", unticked "3". It must be set before
    // SendHostInfo announces it.
    const int type = m_random_check->IsChecked() ? 1 : 3;
    m_battle.GetOptionsWrapper().SetValue("startpostype", wxString::Format("%d", type), EngineOptions);
    m_battle.SendHostInfo(kStartPosTypeBit);
}

// Expects a position in the page's coordinates, the same ones GetRect uses for the minimap.
// OnMinimapWheel converts to them before calling.
void SinglePlayerTab::OnMouseWheel(wxMouseEvent& event)
{
    if (m_minimap != nullptr && m_minimap->GetRect().Contains(event.GetPosition())) {
        m_minimap->OnMouseWheel(event);
        return;
    }
    // Skipping lets the scrolled window handle the wheel, so the page still scrolls outside the
    // minimap.
    event.Skip();
}

void SinglePlayerTab::OnMinimapWheel(wxMouseEvent& event)
{
    // A copy is changed and passed on, so the original keeps its position. The original is not
    // skipped either, so a wheel turn over the minimap ends here.
    wxMouseEvent forwarded(event);
    // With the minimap at (5, 5), a turn at (10, 20) inside it becomes (15, 25) on the page, which
    // lies within the minimap's rectangle.
    forwarded.SetPosition(m_minimap->GetPosition() + event.GetPosition());
    OnMouseWheel(forwarded);
}

// Takes over the engine's player name, then makes the checks in turn and starts the game only if
// all of them pass. The running check precedes ValidSetup, so the user is not questioned about a
// game that cannot start anyway.
void SinglePlayerTab::OnStart(wxCommandEvent& /*event*/)
{
    wxString nick;
    // The name is optional: if reading it fails or gives nothing, the game goes on with the
    // present one.
    try {
        nick = corvane().GetEngineNick();
    } catch (const std::exception& e) {
        wxLogWarning("reading the engine's player name: %s", e.what());
    }
    if (!nick.empty())
        m_battle.RenameMe(nick);

    if (m_ui.IsTarnelRunning()) {
        wxLogWarning("trying to start tarnel while another instance is running");
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("You cannot start a tarnel instance while another is already running"),
                                    _("Tarnel error"), wxICON_EXCLAMATION);
        return;
    }
    if (!ValidSetup())
        return;
    if (!m_ui.StartSinglePlayerGame(m_battle)) {
        wxLogWarning("the single-player game could not be started");
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("The game could not be started."), _("Tarnel error"),
                                    wxOK | wxICON_EXCLAMATION);
    }
}

// Checks the game, then the map, then the bots, and stops at the first problem, so the user sees
// one message at a time.
bool SinglePlayerTab::ValidSetup()
{
    // Covers both ways of having no choice: the closing row equals count - 1, and an empty
    // selection of -1 becomes a huge unsigned number. With three games, rows 0 to 2 pass.
    if (static_cast<unsigned int>(m_mod_pick->GetSelection()) >= m_mod_pick->GetCount() - 1) {
        wxLogWarning("no mod selected");
        ShowCustomMessageBox(BOX_KIND_LOBBY, _("You have to select a mod first."), _("Gamesetup error"),
                             wxOK | wxICON_INFORMATION);
        return false;
    }
    if (static_cast<unsigned int>(m_map_pick->GetSelection()) >= m_map_pick->GetCount() - 1) {
        wxLogWarning("no map selected");
        ShowCustomMessageBox(BOX_KIND_LOBBY, _("You have to select a map first."), _("Gamesetup error"),
                             wxOK | wxICON_INFORMATION);
        return false;
    }
    // A single user means that only the player is in the battle. This is a question, not an error,
    // so the answer decides the result.
    if (m_battle.GetNumUsers() == 1) {
        wxLogWarning("trying to start sp game without bot");
        // Only Yes goes on: closing the box is no answer to start on.
        return ShowCustomMessageBox(BOX_KIND_LOBBY,
                                    _("Continue without adding a bot first?.\n The game will be over pretty fast.\n "),
                                    _("No Bot added"), wxYES_NO | wxICON_QUESTION) == wxYES;
    }
    return true;
}

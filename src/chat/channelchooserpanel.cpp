/*
 * Connects the search box, the channel list and the counter. The list holds the channels and does
 * the filtering; the panel passes calls and search text to it and then reads the counter text
 * back, so the label must be set after each change to the list.
 */
#include "chat/channelchooserpanel.h"

#include "chat/channellistctrl.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
constexpr wxWindowID kSearchId = 0;
}

ChannelChooserPanel::ChannelChooserPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style, const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name)
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(new wxStaticText(this, wxID_ANY, _("Double click to join")), 0, wxALL | wxEXPAND, 5);
    m_list = new ChannelListctrl(this, wxID_ANY, "channellistctrl");
    m_sizer->Add(m_list, 1, wxALL | wxEXPAND, 5);

    wxBoxSizer* search_row = new wxBoxSizer(wxHORIZONTAL);
    search_row->Add(new wxStaticText(this, wxID_ANY, _("Find channel:")), 0, wxALL, 0);
    m_search = new wxTextCtrl(this, kSearchId, wxEmptyString);
    search_row->Add(m_search, 1, wxLEFT | wxEXPAND, 5);
    m_sizer->Add(search_row, 0, wxALL | wxEXPAND, 5);

    m_count = new wxStaticText(this, wxID_ANY, m_list->GetCountText());
    m_sizer->Add(m_count, 0, wxALL, 5);
    SetSizer(m_sizer);

    m_search->Bind(wxEVT_TEXT, &ChannelChooserPanel::OnSearch, this);
}

void ChannelChooserPanel::ClearChannels()
{
    // Setting the empty search text afterwards also resets the filter the list remembers;
    // otherwise the next sort would apply the old one to the new channels.
    m_list->ClearChannels();
    m_count->SetLabel(m_list->GetCountText());
    // An ordinary set: the search handler runs once with the empty text.
    m_search->SetValue(wxEmptyString);
}

void ChannelChooserPanel::AddChannel(const wxString& name, int usercount, const wxString& topic)
{
    // The list shows a new channel whatever the search text is, so both numbers grow: 3 out of 10
    // becomes 4 out of 11. The search applies to it from the next change of the text.
    m_list->AddChannel(name, usercount, topic);
    m_count->SetLabel(m_list->GetCountText());
    Layout();
}

void ChannelChooserPanel::OnSearch(wxCommandEvent& /*event*/)
{
    m_list->ApplyFilter(m_search->GetValue());
    m_count->SetLabel(m_list->GetCountText());
}

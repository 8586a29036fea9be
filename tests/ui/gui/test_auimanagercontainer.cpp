// The docking-manager holder and the pane contract: pages and panels register while a
// manager is held, detach only while one is held, and the manager moves nothing.
#include "ui/auimanagercontainer.h"

#include "ui/uitest.h"

#include "support/eventloop.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

namespace {

// A page that keeps the contract as the lobby's pages and chat panels do.
class PanePage : public wxPanel
{
public:
    PanePage(wxWindow* parent, const wxString& caption) : wxPanel(parent) { RegisterPane(this, caption); }
    ~PanePage() override { DetachPane(this); }
};

size_t PaneCount(wxAuiManager& manager)
{
    return manager.GetAllPanes().GetCount();
}

// The main window's part: a frame with a notebook filling it and a manager in the holder.
class PaneTest : public UiTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(aui().manager, nullptr);
        m_frame = MakeFrame("Panes", wxRect(80, 80, 600, 400));
        m_manager = new wxAuiManager(m_frame, wxAUI_MGR_DEFAULT);
        aui().manager = m_manager;
        m_notebook = new wxAuiNotebook(m_frame, wxID_ANY);
        m_sizer = new wxBoxSizer(wxHORIZONTAL);
        m_sizer->Add(m_notebook, 1, wxEXPAND);
        m_frame->SetSizer(m_sizer);
    }

    void TearDown() override
    {
        ShutDownManager();
        UiTest::TearDown();
    }

    // As the main window's destructor does, before its children go.
    void ShutDownManager()
    {
        if (!m_manager)
            return;
        aui().manager = nullptr;
        m_manager->UnInit();
        delete m_manager;
        m_manager = nullptr;
    }

    PanePage* AddPage(const wxString& caption)
    {
        auto* page = new PanePage(m_notebook, caption);
        m_notebook->AddPage(page, caption, m_notebook->GetPageCount() == 0);
        return page;
    }

    wxFrame* m_frame = nullptr;
    wxAuiManager* m_manager = nullptr;
    wxAuiNotebook* m_notebook = nullptr;
    wxBoxSizer* m_sizer = nullptr;
};

TEST(AuiManagerContainer, OneHolderWithoutAManagerAtFirst)
{
    EXPECT_EQ(&aui(), &aui());
    EXPECT_EQ(aui().manager, nullptr);
    // Without a manager both halves of the contract do nothing.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "no manager");
    auto* panel = new wxPanel(frame);
    RegisterPane(panel, "mainchattab");
    DetachPane(panel);
    RegisterPane(nullptr, "nothing");
    EXPECT_EQ(aui().manager, nullptr);
    EXPECT_TRUE(DestroyAndWait(frame));
}

TEST_F(PaneTest, PagesRegisterAsLeftPanesUnderTheirCaptions)
{
    PanePage* chat = AddPage("mainchattab");
    PanePage* join = AddPage("mainjoinbattletab");
    ASSERT_EQ(PaneCount(*m_manager), 2u);
    const wxAuiPaneInfo& pane = m_manager->GetPane(chat);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(pane.caption, "mainchattab");
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(m_manager->GetPane(join).caption, "mainjoinbattletab");

    // Registering again keeps one pane.
    RegisterPane(chat, "mainchattab");
    EXPECT_EQ(PaneCount(*m_manager), 2u);

    // A panel that goes while the manager is held detaches itself.
    wxWeakRef<PanePage> pm = AddPage("chatpanel-pm-Kestrel");
    ASSERT_EQ(PaneCount(*m_manager), 3u);
    m_notebook->DeletePage(m_notebook->GetPageIndex(pm));
    EXPECT_FALSE(pm);
    EXPECT_EQ(PaneCount(*m_manager), 2u);
    EXPECT_FALSE(m_manager->GetPane("chatpanel-pm-Kestrel").IsOk());
}

TEST_F(PaneTest, ManagerNeverMovesOrSizesAPage)
{
    std::vector<PanePage*> pages;
    for (const char* caption : {"mainchattab", "mainjoinbattletab", "mainsingleplayertab"})
        pages.push_back(AddPage(caption));
    // A page the manager does not know shows where the notebook alone puts its pages.
    auto* unmanaged = new wxPanel(m_notebook);
    m_notebook->AddPage(unmanaged, "unmanaged");

    for (const wxSize& frame_size : {wxSize(600, 400), wxSize(700, 450), wxSize(500, 300)}) {
        m_frame->SetSize(frame_size);
        m_frame->Layout();
        PumpFor(100);
        EXPECT_EQ(m_frame->GetSizer(), m_sizer);
        EXPECT_EQ(m_notebook->GetSize(), m_frame->GetClientSize());
        for (PanePage* page : pages) {
            EXPECT_EQ(page->GetParent(), m_notebook);
            EXPECT_FALSE(m_manager->GetPane(page).IsFloating());
            EXPECT_EQ(page->GetRect(), unmanaged->GetRect()) << frame_size.x;
        }
        const wxRect shown = pages[0]->GetScreenRect();
        EXPECT_TRUE(pages[0]->IsShownOnScreen());
        EXPECT_GT(shown.width, m_notebook->GetClientSize().GetWidth() - 10);
        EXPECT_TRUE(m_notebook->GetScreenRect().Contains(shown)) << frame_size.x;
    }
}

TEST_F(PaneTest, APaneDestroyedWithoutAManagerLeavesItUntouched)
{
    PanePage* kept = AddPage("mainoptionstab");
    PanePage* gone = AddPage("chatpanel-channel-main");
    ASSERT_EQ(PaneCount(*m_manager), 2u);

    // The main window lets go of its manager first; panes destroyed after that skip
    // detaching, even while the manager object still exists.
    aui().manager = nullptr;
    m_notebook->DeletePage(m_notebook->GetPageIndex(gone));
    EXPECT_EQ(PaneCount(*m_manager), 2u);

    // Nor does a later registration reach it.
    RegisterPane(new wxPanel(m_notebook), "maintorrenttab");
    EXPECT_EQ(PaneCount(*m_manager), 2u);
    EXPECT_TRUE(m_manager->GetPane(kept).IsOk());
    ShutDownManager();

    // The frame's children go after the manager, as in the main window.
    EXPECT_TRUE(DestroyAndWait(m_frame));
}

} // namespace

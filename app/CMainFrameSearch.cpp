// The main frame's search: the field above the email list, the hits in the list, the indexing behind it.
#include "app/CIndexRunner.h"
#include "app/CMainFrame.h"
#include "app/CRibbonStatusBarCls.h"
#include "index/SearchJob.h"
#include "ui/controls/CSearchBar.h"
#include "ui/controls/CTeldoraToolsTopListCtrl.h"

#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

// Puts view under the search bar in a new central widget; view gets stretch 1, so the bar keeps
// its own height. It also adds a status bar label for the index runner's progress, so m_pStatusBar
// must already exist when this is called.
QWidget* CMainFrame::BuildSearchView(QWidget* view)
{
    auto* central = new QWidget(this);
    m_pSearchBar = new CSearchBar(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pSearchBar);
    layout->addWidget(view, 1);
    connect(m_pSearchBar, &CSearchBar::searchRequested, this, &CMainFrame::OnSearch);
    connect(m_pSearchBar, &CSearchBar::searchCancelled, this, &CMainFrame::OnSearchCancel);
    // The platform's Find key anywhere in the window moves the focus to the search field.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, m_pSearchBar, &CSearchBar::FocusField);

    auto* progress = new QLabel(m_pStatusBar);
    m_pStatusBar->addPermanentWidget(progress);
    m_pIndexRunner = new CIndexRunner(progress, this);
    connect(m_pIndexRunner, &CIndexRunner::outputLine, this, &CMainFrame::OutputLine);
    return central;
}

void CMainFrame::ShowSearchResults(bool shown)
{
    m_bShowingResults = shown;
    m_pEmailList->SetMailboxColumnShown(shown);
}

bool CMainFrame::OnSearch(const QString& query, bool checkedOnly)
{
    // An empty query acts like Escape: it brings back the clicked mailbox's list and reports
    // false.
    if (query.isEmpty()) {
        OnSearchCancel();
        return false;
    }
    jobs::JobContext ctx = Context();
    // When the search job reports false, the results flag and the mailbox column stay as they
    // were.
    if (!mailindex::OnSearchMailboxes(ctx, query, checkedOnly))
        return false;
    ShowSearchResults(true);
    return true;
}

void CMainFrame::OnSearchCancel()
{
    // Nothing is undone unless hits are shown, so Escape on a normal list leaves it untouched.
    if (!m_bShowingResults)
        return;
    ShowSearchResults(false);
    ListDeleteAll();
    // With no clicked mailbox the list simply stays empty.
    if (m_members.m_hClickedItem != jobs::kNoTreeItem)
        OnShowFolderMails(m_members.m_hClickedItem);
}

#pragma once
#include "display/EmailRow.h"
#include "display/PreviewHeaders.h"
#include "export/ExportOptions.h"
#include "jobs/JobContext.h"
#include "jobs/MainFrameInterface.h"
#include "jobs/PreparedJob.h"

#include <QMainWindow>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

class CAttachmentCommands;
class CCheckTreeCtrl;
class CFrameLayout;
class CIndexRunner;
class CMyCaptionBar;
class CSearchBar;
class COutputWnd;
class CRibbonBar;
class CRibbonStatusBarCls;
class CTeldoraListCtrl;
class CTeldoraNimbrelProjApp;
class CTeldoraStaticViewer;
class CTeldoraToolsTopListCtrl;
class IUserPrompts;

namespace app {

// The mailbox paths of a scan and the base folder for its temporary files ("" for the system's).
struct ScanChoice {
    QStringList paths;
    QString tempBase;
};

} // namespace app

// The main window: ribbon, caption bar, mailbox tree pane, email list, output pane and status bar. It carries
// every IMainFrame call to the UI thread and waits for it, so the jobs' changes arrive in their order.
class CWebPdfPrinter;

class CMainFrame : public QMainWindow, public IMainFrame {
    Q_OBJECT
public:
    // prompts shows the boxes and pickers (real dialogs, or a script in tests).
    CMainFrame(CTeldoraNimbrelProjApp& app, IUserPrompts& prompts);
    ~CMainFrame() override;

    // Builds the window's parts, shows it maximized and opens the log; false when a part cannot be made.
    bool Create();
    // Scans paths as if they had been chosen with Open, with the system's temporary folder; a snapshot file
    // among them (as a file manager passes it) is loaded instead, and the other paths are left alone.
    void OpenAtStart(const QStringList& paths);

    void OutputLine(const QString& line) override;
    void SetCaptionText(const QString& text) override;
    void ShowPane(jobs::OutputTab tab) override;
    void NavigatePreview(const QString& file) override;
    void ShowProgressBar(bool show) override;
    void ProgressRange(int64_t lower, int64_t upper) override;
    void ProgressPos(int64_t pos) override;
    void MessageBox(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    void LogDeleteAll() override;
    jobs::HTreeItem TreeInsertItem(jobs::HTreeItem parent, const QString& text, int image, int selectedImage) override;
    void TreeSetItemData(jobs::HTreeItem item, int64_t data) override;
    void TreeSetCheck(jobs::HTreeItem item, bool checked) override;
    void TreeExpand(jobs::HTreeItem item) override;
    void TreeDeleteAllItems() override;
    jobs::HTreeItem TreeGetParent(jobs::HTreeItem item) override;
    QString TreeGetItemText(jobs::HTreeItem item) override;
    int64_t TreeGetItemData(jobs::HTreeItem item) override;
    bool TreeHasItems() override;
    void TreeReselectItem(jobs::HTreeItem item) override;
    std::vector<int64_t> CheckedFileNumbers() override;
    void ListDeleteAll() override;
    void ListAppendRows(std::vector<display::EmailRow> rows) override;
    int64_t ListItemCount() override;
    int64_t ListGetItemData(int64_t row) override;
    void ListEnsureVisible(int64_t row) override;
    void ClearPreview() override;
    void SetPreviewHeaders(const display::PreviewHeaders& headers) override;
    void AppendAttachmentRows(const QStringList& names) override;
    void RepaintPreview() override;
    QString ChooseSnapshotToSave() override;
    QString ChooseSnapshotToLoad() override;
    void SetWaitCursor(bool wait) override;

    // A ribbon command by id.
    void OnCommand(int commandId);
    // Makes visual style id (210 to 219) the look and stores it.
    void OnApplicationLook(int styleId);
    // A click on a tree item's label and on an email row; false when refused.
    bool OnShowFolderMails(jobs::HTreeItem item);
    bool OnShowMailPreview(int64_t row);
    // Enables Stop exactly while a job or the indexing runs; starts indexing after a scan; also polled.
    void UpdateCommandUi();
    // The search field's Enter and Escape: the hits of query in every (or every checked) mailbox, or
    // the clicked mailbox's own list again.
    bool OnSearch(const QString& query, bool checkedOnly);
    void OnSearchCancel();
    CSearchBar* SearchBar() const { return m_pSearchBar; }

    CRibbonBar* Ribbon() const { return m_pRibbon; }
    CRibbonStatusBarCls* StatusBar() const { return m_pStatusBar; }
    CMyCaptionBar* CaptionBar() const { return m_pCaptionBar; }
    COutputWnd* OutputPane() const { return m_pOutputPane; }
    jobs::JobContext Context();
    // What ends the process after the close sequence; tests record the status instead.
    void SetExitProcess(std::function<void(int)> exitProcess) { m_exitProcess = std::move(exitProcess); }

    CFrameMembers m_members;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    template <typename F>
    auto OnUiThread(F&& call);
    template <typename F>
    void PostToUiThread(F&& call);

    void BuildRibbonAndCaptionBar();
    void BuildStatusBar();
    bool BuildPanes();
    void ConnectAttachmentRows();
    void ConnectKeyboard();
    QWidget* BuildSearchView(QWidget* view);
    void ShowSearchResults(bool shown);
    bool IsBusy() const;
    bool RefuseWhileBusy();
    bool RunCommand(const std::function<jobs::PreparedJob(jobs::JobContext&)>& prepare);
    void CloseSequence();
    void OnOpen();
    void OnStop();
    void OnSave();
    void OnLoadSnapshot();
    void LoadSnapshot(const QString& path);
    void OnSaveSnapshot();
    void OnHelp();
    void OnAbout();
    std::optional<app::ScanChoice> ChooseFilesForScan();
    std::optional<exports::ExportOptions> ChooseExportOptions();

    CTeldoraNimbrelProjApp& m_app;
    IUserPrompts* m_pPrompts;
    std::function<void(int)> m_exitProcess;
    CWebPdfPrinter* m_pPdfPrinter; // lives as long as the window: the export's worker prints through it
    std::unique_ptr<CAttachmentCommands> m_pAttachments;
    CFrameLayout* m_pLayout = nullptr;
    QStringList m_vecStartPaths;
    bool m_bWaitCursor = false;
    bool m_bAskingStop = false;        // the Stop question is open
    QStringList m_vecBoxesAfterStop;   // job boxes that wait for its answer
    std::atomic<unsigned> m_nPosted{0}; // changes posted by PostToUiThread

    CRibbonBar* m_pRibbon = nullptr;
    CRibbonStatusBarCls* m_pStatusBar = nullptr;
    CMyCaptionBar* m_pCaptionBar = nullptr;
    COutputWnd* m_pOutputPane = nullptr;
    CCheckTreeCtrl* m_pMailboxTree = nullptr;
    CTeldoraToolsTopListCtrl* m_pEmailList = nullptr;
    CTeldoraListCtrl* m_pLogList = nullptr;
    CTeldoraStaticViewer* m_pPreviewPane = nullptr;
    CSearchBar* m_pSearchBar = nullptr;
    CIndexRunner* m_pIndexRunner = nullptr;
    bool m_bShowingResults = false;
};

#pragma once
#include "jobs/BusyFlag.h"
#include "jobs/CWorkerThread.h"
#include "jobs/MainFrameInterface.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

// Defined by scan/; the jobs below it only hold them.
class MboxFileScanner;
struct ScannedFileEntry;

// The application members that the jobs share (the application object holds one of these).
struct CAppMembers {
    jobs::BusyFlag g_bProcessRunning;
    QString m_strCurrentFile;
    QString m_strTempPath;   // base folder for temporary files; empty: the system temporary folder
    QStringList m_vecMboxFiles;
};

// The main-frame members that the jobs share (the main frame holds one of these).
struct CFrameMembers {
    std::vector<ScannedFileEntry> m_vecScannedFiles;
    int64_t m_nFileCount = 0;
    std::atomic<MboxFileScanner*> m_pCurScanner{nullptr};
    bool m_bCurIsImm = false;
    bool m_bCurHasAttachments = false;
    jobs::HTreeItem m_hClickedItem = jobs::kNoTreeItem;
    int64_t m_nPreviewIndex = 0;
    QString m_strPreviewFile;
    CWorkerThread m_worker; // last, so it is joined before the members its job uses go away
};

namespace jobs {

// What a job runs against: shared state and the window.
struct JobContext {
    CAppMembers& app;
    CFrameMembers& frame;
    IMainFrame& ui;
};

} // namespace jobs

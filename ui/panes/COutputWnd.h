/*
 * Declares the bottom pane that holds a tab widget with a log list and a preview viewer; accessors
 * hand these out so other code fills them, and ActivateTab takes one of the tab indexes below.
 */
#pragma once
#include "jobs/MainFrameInterface.h"

#include <QWidget>

class QTabWidget;
class CTeldoraListCtrl;
class CTeldoraStaticViewer;

// The output pane content: "Log Viewer" and "File Viewer" tabs at the bottom.
class COutputWnd : public QWidget {
    Q_OBJECT
public:
    // These are the indexes defined in jobs, so a tab number coming from jobs selects the same tab
    // here.
    static constexpr int kLogTab = jobs::kLogViewerTab;
    static constexpr int kPreviewTab = jobs::kFileViewerTab;

    explicit COutputWnd(QWidget* parent = nullptr);

    CTeldoraListCtrl* GetLogList() const { return m_listOutput; }
    CTeldoraStaticViewer* GetPreviewPane() const { return m_preview; }
    QTabWidget* GetTabs() const { return m_tabs; }
    void ActivateTab(int tab);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabWidget* m_tabs;
    CTeldoraStaticViewer* m_preview;
    CTeldoraListCtrl* m_listOutput;
};

#pragma once
#include "jobs/MainFrameInterface.h"

#include <QObject>
#include <QTimer>
#include <functional>

class CCheckTreeCtrl;
class CTeldoraToolsTopListCtrl;

// The main job by keyboard. Enter on a mailbox's folder item lists it. Moving through the email list with
// the arrow, page, Home and End keys previews the row the keys come to rest on: the latest row wins, rows
// passed over are never previewed, and while a job runs the request waits for it quietly instead of
// refusing with a box.
class CKeyboardNavigation : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<bool()> isBusy;
        std::function<void(jobs::HTreeItem)> listFolder;
        std::function<void(int64_t)> previewRow;
    };
    // How long the keys must rest before the preview starts; a held key repeats faster than this.
    static constexpr int kRestMs = 120;

    CKeyboardNavigation(CCheckTreeCtrl* tree, CTeldoraToolsTopListCtrl* list, Actions actions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnListKey(int64_t row);
    void PreviewWhenIdle();

    CCheckTreeCtrl* m_tree;
    Actions m_actions;
    QTimer m_rest;
    int64_t m_nWantedRow = -1;
    int64_t m_nLastRow = -1; // the row the last key or click left current
};

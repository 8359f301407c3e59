#pragma once
#include <QObject>

class QDockWidget;
class QHeaderView;
class QMainWindow;
class QTabWidget;

// The sizes of the frame and its panes. The first run gives the output pane (where the preview is read) a
// good part of the window's height and the tree pane room for typical paths; Save stores the window's
// geometry, the docking state, the email list's column widths and the output pane's tab, and the next start
// restores them.
class CFrameLayout : public QObject {
    Q_OBJECT
public:
    static constexpr double kOutputShare = 0.45; // of the window's height
    static constexpr int kTreeWidth = 320;       // pixels at least, or a fifth of a wide window
    // A window manager gives a maximized window its size a moment after it is shown; until then the first-run
    // sizes follow the window.
    static constexpr int kSettleMs = 1000;

    CFrameLayout(QMainWindow& frame, QDockWidget& tree, QDockWidget& output, QHeaderView& columns, QTabWidget& tabs);

    // After the frame is shown: the stored layout, or the first-run sizes when none was stored.
    void Restore();
    void Save() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFirstRunSizes();

    QMainWindow& m_frame;
    QDockWidget& m_tree;
    QDockWidget& m_output;
    QHeaderView& m_columns;
    QTabWidget& m_tabs;
    bool m_bFirstRun = false;
};

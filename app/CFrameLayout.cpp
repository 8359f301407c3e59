/*
 * Saves and restores the main window's layout through the settings store, under four keys. Restore
 * decides whether this is a first run from the stored dock state: if that state is absent or
 * restoreState rejects it, the docks are sized from the window's size. For kSettleMs afterwards,
 * an event filter reapplies those sizes after each resize. Otherwise geometry, column widths and
 * the tab index come back as stored.
 */
#include "app/CFrameLayout.h"

#include "platform/SettingsStore.h"

#include <QDockWidget>
#include <QEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace {

const QString kGeometry = QStringLiteral("Layout/Geometry");
const QString kDocks = QStringLiteral("Layout/Docks");
const QString kColumns = QStringLiteral("Layout/ListColumns");
const QString kTab = QStringLiteral("Layout/OutputTab");
// Passed to both saveState and restoreState; a stored state carrying another number is refused and
// counts as a first run.
constexpr int kLayoutVersion = 1;

} // namespace

CFrameLayout::CFrameLayout(QMainWindow& frame, QDockWidget& tree, QDockWidget& output, QHeaderView& columns,
                           QTabWidget& tabs)
    : QObject(&frame), m_frame(frame), m_tree(tree), m_output(output), m_columns(columns), m_tabs(tabs)
{
}

void CFrameLayout::Restore()
{
    const QByteArray docks = platform::ReadSetting(kDocks).toByteArray();
    m_bFirstRun = docks.isEmpty() || !m_frame.restoreState(docks, kLayoutVersion);
    if (m_bFirstRun) {
        ApplyFirstRunSizes();
        m_frame.installEventFilter(this);
        QTimer::singleShot(kSettleMs, this, [this] { m_frame.removeEventFilter(this); });
        return;
    }
    m_frame.restoreGeometry(platform::ReadSetting(kGeometry).toByteArray());
    m_columns.restoreState(platform::ReadSetting(kColumns).toByteArray());
    // Clamped because the stored index may be missing (read as 0) or beyond the tabs; e.g. 7 with
    // three tabs gives 2.
    m_tabs.setCurrentIndex(std::clamp(platform::ReadSetting(kTab).toInt(), 0, std::max(0, m_tabs.count() - 1)));
}

void CFrameLayout::Save() const
{
    platform::WriteSetting(kGeometry, m_frame.saveGeometry());
    platform::WriteSetting(kDocks, m_frame.saveState(kLayoutVersion));
    platform::WriteSetting(kColumns, m_columns.saveState());
    platform::WriteSetting(kTab, m_tabs.currentIndex());
}

bool CFrameLayout::eventFilter(QObject* watched, QEvent* event)
{
    // Deferred to the event loop so the new size has taken effect before the docks are sized.
    // Returning false lets the resize go on as usual.
    if (watched == &m_frame && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &CFrameLayout::ApplyFirstRunSizes);
    return false;
}

void CFrameLayout::ApplyFirstRunSizes()
{
    const QSize size = m_frame.size();
    // e.g. a 1000-pixel-high window gives the output pane 450 pixels. The tree gets the larger of
    // 320 and a fifth of the width, e.g. 384 for 1920.
    m_frame.resizeDocks({&m_output}, {static_cast<int>(size.height() * kOutputShare)}, Qt::Vertical);
    m_frame.resizeDocks({&m_tree}, {std::max(kTreeWidth, size.width() / 5)}, Qt::Horizontal);
}

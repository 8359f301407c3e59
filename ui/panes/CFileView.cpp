/*
 * Wraps a check-box tree in a 1-pixel frame: the constructor sets up the tree and makes it take
 * the pane's focus, resizing keeps it inset, and painting draws the border around it.
 */
#include "ui/panes/CFileView.h"

#include "ui/controls/CCheckTreeCtrl.h"
#include <QPainter>

CFileView::CFileView(QWidget* parent) : QWidget(parent), m_tree(new CCheckTreeCtrl(this))
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusProxy(m_tree); // the pane's focus always moves on to the tree
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    m_tree->SetImageList(CImageList(QStringLiteral(":/controls/tree_338.png"), QSize(16, 16)));
    m_tree->Initialize();
    m_tree->Model()->m_bSmartCheck = true;
    m_tree->m_bSelectFollowsCheck = true;
}

void CFileView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The inset leaves room for the border; for a 100x50 pane the tree sits at (1,1) and is 98x48,
    // and max(0, …) keeps panes under 2 pixels from giving negative sizes.
    m_tree->setGeometry(1, 1, std::max(0, width() - 2), std::max(0, height() - 2));
}

void CFileView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    const QRect frame = m_tree->geometry().adjusted(-1, -1, 1, 1);
    // The frame is the tree's rectangle grown by 1, so 0,0 to 100x50 in that example; a 1-pixel
    // pen draws one pixel past a rectangle's size, so it is shrunk by 1 to end on the last pixel.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

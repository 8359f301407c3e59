/*
 * Builds the status bar with the link icon, the clickable maker address and a separator on the
 * left and the title pane at the right. The progress bar is a child placed by hand rather than
 * added to the bar's layout; each resize moves it and raises it above the laid-out widgets. A
 * click on the link is passed on as linkActivated with its address, and a palette change writes
 * the link text again.
 */
#include "app/CRibbonStatusBarCls.h"

#include "platform/AppTitle.h"
#include "platform/ProductLinks.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>

CRibbonStatusBarCls::CRibbonStatusBarCls(QWidget* parent)
    : QStatusBar(parent)
    , m_progress(new QProgressBar(this))
    , m_link(new QLabel(this))
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    setSizeGripEnabled(false);
    m_progress->setObjectName(QStringLiteral("progress324"));
    m_progress->setTextVisible(false);
    // The bar stays empty until the first resize gives it a real width.
    m_progress->setGeometry(QRect());

    auto* linkIcon = new QLabel(this);
    linkIcon->setPixmap(QPixmap(QStringLiteral(":/frame/status_link.png")));
    m_link->setObjectName(QStringLiteral("makerLink"));
    m_link->setAccessibleName(QStringLiteral("Kavren Orlanda"));
    ShowLink();
    m_link->setToolTip(QStringLiteral("Kavren Orlanda"));
    connect(m_link, &QLabel::linkActivated, this, &CRibbonStatusBarCls::linkActivated);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* title = new QLabel(platform::kAppTitle(), this);
    title->setObjectName(QStringLiteral("titlePane"));
    addWidget(linkIcon);
    addWidget(m_link);
    addWidget(separator);
    addPermanentWidget(title);
}

QRect CRibbonStatusBarCls::ProgressGeometry(int barWidth)
{
    // The bar starts 250 px from the left and 3 px down, is 17 px tall and leaves 560 px of the
    // width unused: a bar 1000 px wide gives one 440 px wide, ending at x 690. With barWidth under
    // 560 the width comes out negative.
    return QRect(250, 3, barWidth - 560, 17);
}

void CRibbonStatusBarCls::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    m_progress->setGeometry(ProgressGeometry(event->size().width()));
    // Raising keeps the progress bar above the widgets the status bar lays out, which can overlap
    // its fixed place.
    m_progress->raise();
    m_progress->update();
}

// A link takes its colour when its text is read, so a new style needs the text read again.
void CRibbonStatusBarCls::ShowLink()
{
    m_link->clear();
    m_link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(platform::kMakerWebAddress()));
}

void CRibbonStatusBarCls::changeEvent(QEvent* event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ShowLink();
}

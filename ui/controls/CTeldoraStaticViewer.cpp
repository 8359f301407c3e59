/*
 * Shows an email preview: a bevelled header box with subject, sender, recipients and date painted
 * directly, a wrapping list of attachment names with file-type icons, and a web browser for the
 * body. SetHeaders and AppendAttachmentRows fill the header, NavigatePreview loads the body, and
 * ClearPreview empties the header. LayoutChildren places the list and browser from the current
 * size. paintEvent recomputes the header box, draws it and its texts, and then draws the shaded
 * frame.
 */
#include "ui/controls/CTeldoraStaticViewer.h"

#include "ui/controls/CFileTypeIcons.h"
#include "ui/controls/CTeldoraToolsWebBrowser.h"
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kHeaderTop = 6;
// The header box runs from y 6 to y 116, so it is 110 pixels high.
constexpr int kHeaderBottom = 116;
constexpr int kHeaderInset = 6;
constexpr int kDateBoxWidth = 120; // right part of the header box kept free of the texts but the date
constexpr int kDateIndent = 170;   // the date's usual start, left of the texts' clip edge
constexpr int kTextIndent = 9;

QFont MessageFont(QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(weight);
    return font;
}

// A Windows-style rectangle edge: [left, right) x [top, bottom).
QRect Span(int left, int top, int width, int height)
{
    // Negative sizes are clamped to zero, so a widget narrower than the margins gets empty
    // rectangles instead of inverted ones.
    return QRect(left, top, std::max(0, width), std::max(0, height));
}

} // namespace

CTeldoraStaticViewer::CTeldoraStaticViewer(QWidget* parent)
    : QWidget(parent),
      m_fontBold(MessageFont(QFont::Bold)),
      m_fontNormal(MessageFont(QFont::Normal)),
      m_listAttachments(new QListWidget(this)),
      m_browser(new CTeldoraToolsWebBrowser(this))
{
    setAccessibleName(QStringLiteral("Preview"));
    setContextMenuPolicy(Qt::NoContextMenu);
    m_listAttachments->setViewMode(QListView::ListMode);
    m_listAttachments->setFlow(QListView::TopToBottom);
    m_listAttachments->setWrapping(true);
    m_listAttachments->setResizeMode(QListView::Adjust);
    m_listAttachments->setIconSize(QSize(16, 16));
    m_listAttachments->setContextMenuPolicy(Qt::NoContextMenu);
    // The list has zero size until LayoutChildren runs on the first resize.
    m_listAttachments->setGeometry(0, 0, 0, 0);
}

void CTeldoraStaticViewer::ClearPreview()
{
    m_strSubject.clear();
    m_strFrom.clear();
    m_strTo.clear();
    m_strDate.clear();
    m_listAttachments->clear();
    // The header layout must show at once; waiting for the next resize would leave the browser
    // covering the header texts of the first preview.
    if (m_bBrowserOnly) {
        m_bBrowserOnly = false;
        LayoutChildren();
    }
}

void CTeldoraStaticViewer::SetHeaders(const display::PreviewHeaders& headers)
{
    m_strSubject = headers.strSubject;
    m_strFrom = headers.strFrom;
    m_strTo = headers.strTo;
    m_strDate = headers.strDate;
    // This only schedules a repaint; paintEvent draws the texts.
    update();
}

void CTeldoraStaticViewer::AppendAttachmentRows(const QStringList& names)
{
    for (const QString& name : names)
        new QListWidgetItem(CFileTypeIcons::GetFileIcon(name), name, m_listAttachments); // owned by the list
}

void CTeldoraStaticViewer::NavigatePreview(const QString& path)
{
    m_browser->Navigate(path);
}

void CTeldoraStaticViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void CTeldoraStaticViewer::LayoutChildren()
{
    const int cx = width();
    const int cy = height();
    if (m_bBrowserOnly) {
        m_listAttachments->setGeometry(0, 0, 0, 0);
        // At 400 x 300 the browser covers (10, 10) at 380 x 280, and the list is hidden at zero
        // size.
        m_browser->setGeometry(Span(10, 10, cx - 20, cy - 20));
    } else {
        // At 400 x 300 the list sits at (120, 75), 270 x 40, and the browser at (10, 125), 380 x
        // 155, below the header box.
        m_listAttachments->setGeometry(Span(120, 75, cx - 130, 40));
        m_browser->setGeometry(Span(10, 125, cx - 20, cy - 145));
    }
    m_listAttachments->update();
    m_browser->update();
}

void CTeldoraStaticViewer::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting keeps the event from being passed on to the parent.
    event->accept();
}

void CTeldoraStaticViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // m_rcHeader is recomputed on every paint and read by DrawHeaderTexts, so it always follows
    // the current width.
    m_rcHeader = Span(kHeaderInset, kHeaderTop, width() - 2 * kHeaderInset, kHeaderBottom - kHeaderTop);
    const QColor window = palette().color(QPalette::Base);
    painter.fillRect(rect(), window);
    painter.fillRect(m_rcHeader, window);
    const QRect& h = m_rcHeader;
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // Top and left edges take the palette's light colour and right and bottom its dark one, so the
    // box looks raised.
    painter.fillRect(Span(h.left(), h.top(), h.width() - 1, 1), light);
    painter.fillRect(Span(h.left(), h.top(), 1, h.height() - 1), light);
    painter.fillRect(Span(h.left() + h.width() - 1, h.top(), 1, h.height()), shadow);
    painter.fillRect(Span(h.left(), h.top() + h.height() - 1, h.width(), 1), shadow);
    // At kDateBoxWidth or narrower the text box would have no width, so no texts are drawn.
    if (m_rcHeader.width() > kDateBoxWidth)
        DrawHeaderTexts(painter);
    DrawFrame(painter);
}

// The date starts 170 pixels left of the texts' clip edge, or further left when it would not fit in the
// header box; the free part at the right is its room. Lines beside it stop short of it.
void CTeldoraStaticViewer::DrawHeaderTexts(QPainter& painter) const
{
    const QRect box = Span(m_rcHeader.left(), kHeaderTop, m_rcHeader.width() - kDateBoxWidth, m_rcHeader.height());
    const int right = box.left() + box.width();
    const int headerRight = m_rcHeader.left() + m_rcHeader.width();
    const QFontMetrics dateMetrics(m_fontNormal);
    // With the header at x 6 and 588 wide, right is 474 and headerRight 594. An 80-pixel date
    // starts at min(304, 505) = 304, a 400-pixel date at min(304, 185) = 185, and a date never
    // starts left of 15.
    const int dateLeft = std::max(box.left() + kTextIndent,
        std::min(right - kDateIndent, headerRight - kTextIndent - dateMetrics.horizontalAdvance(m_strDate)));
    const int dateTop = box.top() + 30;
    // A line stops short of the date only when it overlaps the date vertically by more than a
    // quarter of the date's height. With 16-pixel lines and the date at 36, From at 29 overlaps by
    // 9 and is cut; To at 51 overlaps by 1 and is not.
    const auto clipRight = [&](const QFont& font, int y) {
        const int shared = std::min(y + QFontMetrics(font).height(), dateTop + dateMetrics.height())
                           - std::max(y, dateTop);
        const bool besideDate = !m_strDate.isEmpty() && shared > dateMetrics.height() / 4;
        return besideDate ? std::min(right, dateLeft - kTextIndent) : right;
    };
    painter.save();
    painter.setPen(palette().color(QPalette::Text));
    const auto draw = [&](const QFont& font, int x, int y, const QString& text, int clipAt) {
        painter.setClipRect(Span(box.left(), box.top(), clipAt - box.left(), box.height()));
        painter.setFont(font);
        // The oversized rectangle keeps drawText from wrapping or cutting, so the clip rectangle
        // alone decides where a line ends.
        painter.drawText(QRect(x, y, 10000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    const int subjectTop = box.top() + 4;
    const int fromTop = box.top() + 23;
    const int toTop = box.top() + 45;
    draw(m_fontBold, box.left() + kTextIndent, subjectTop, m_strSubject, clipRight(m_fontBold, subjectTop));
    draw(m_fontBold, box.left() + kTextIndent, fromTop, m_strFrom, clipRight(m_fontBold, fromTop));
    draw(m_fontNormal, box.left() + kTextIndent + 1, toTop, m_strTo, clipRight(m_fontNormal, toTop));
    draw(m_fontNormal, dateLeft, dateTop, m_strDate, headerRight - 1);
    // save and restore keep the clip, pen and font from reaching DrawFrame.
    painter.restore();
}

// Shaded frame: light outside at the top left, dark inside, then a black line 5 pixels in.
void CTeldoraStaticViewer::DrawFrame(QPainter& painter) const
{
    const int right = width();
    const int bottom = height();
    for (int k = 0; k <= 5; ++k)
        painter.fillRect(Span(k, k, right - k, 1), QColor(138 - 32 * k / 6, 146 - 34 * k / 6, 166 - 38 * k / 6));
    for (int k = 0; k <= 4; ++k) {
        // The bottom and right lines lighten step by step instead, starting from (106, 112, 128)
        // at k = 0.
        const QColor outer(106 + 32 * k / 5, 112 + 34 * k / 5, 128 + 38 * k / 5);
        painter.fillRect(Span(5 - k, bottom - 5 + k, right + 5 - k, 1), outer);
        painter.fillRect(Span(k, k, 1, bottom - 2 * k), QColor(138 - 32 * k / 5, 146 - 34 * k / 5, 166 - 38 * k / 5));
        painter.fillRect(Span(right - 5 + k, 5 - k, 1, bottom - 10 + 2 * k), outer);
    }
    const QRect inner = Span(5, 5, right - 10, bottom - 10);
    painter.fillRect(Span(inner.left(), inner.top(), inner.width(), 1), Qt::black);
    painter.fillRect(Span(inner.left(), inner.top() + inner.height() - 1, inner.width(), 1), Qt::black);
    painter.fillRect(Span(inner.left(), inner.top(), 1, inner.height()), Qt::black);
    painter.fillRect(Span(inner.left() + inner.width() - 1, inner.top(), 1, inner.height()), Qt::black);
}

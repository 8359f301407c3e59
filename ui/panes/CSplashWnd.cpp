/*
 * Runs the splash window: SetBitmap sizes, centres and shapes it, Show fades it in and starts a
 * timer for the fade-out, and the last fade closes it, which deletes it. An application-wide event
 * filter closes it early when any modal window appears.
 */
#include "ui/panes/CSplashWnd.h"

#include <QApplication>
#include <QBitmap>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_font(QFontDatabase::systemFont(QFontDatabase::GeneralFont))
{
    setObjectName(QStringLiteral("splash"));
    // Deleting on close is how the window removes itself after the fade-out or after a modal
    // window has opened.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_font.setPixelSize(25);
    // The window has no size until SetBitmap gives it the picture's.
    resize(0, 0);
}

QRegion CSplashWnd::ShapeOf(const QPixmap& picture)
{
    return QRegion(picture.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
}

bool CSplashWnd::SetBitmap(const QString& path)
{
    if (!m_picture.load(path))
        return false;
    setFixedSize(m_picture.size());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Centres in the available area: with 1920x1040 at (0,0) and a 400x300 picture the window
        // moves to (760,370).
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    setMask(ShapeOf(m_picture));
    return true;
}

void CSplashWnd::SetText(const QString& text)
{
    m_strText = text;
    // repaint draws at once, rather than waiting for the event loop as update would.
    repaint();
}

void CSplashWnd::Show()
{
    // Filtering the whole application lets this window see the Show event of every other widget.
    qApp->installEventFilter(this);
    setWindowOpacity(0.0);
    show();
    Fade(0.0, 1.0, kFadeInMs, {});
    // The fade-out starts 2000 ms after Show, and the 500 ms fade-in counts within that time.
    QTimer::singleShot(kDisplayMs, this, &CSplashWnd::Disappear);
}

void CSplashWnd::Disappear()
{
    Fade(1.0, 0.0, kFadeOutMs, [this] { close(); });
}

void CSplashWnd::Fade(double from, double to, int ms, const std::function<void()>& done)
{
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setStartValue(from);
    fade->setEndValue(to);
    fade->setDuration(ms);
    if (done)
        connect(fade, &QPropertyAnimation::finished, this, done);
    // The animation deletes itself when it stops, so repeated fades leave nothing behind.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched != this) {
        const auto* window = qobject_cast<QWidget*>(watched);
        if (window && window->isWindow() && window->isModal())
            close();
    }
    // Returning false lets every event, including the modal window's Show, carry on as usual.
    return false;
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_strText);
}

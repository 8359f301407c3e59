/*
 * Shows keyboard letters over the ribbon buttons through an application-wide event filter. A lone
 * Alt press and release puts a badge QLabel on each visible button. While badges are shown, the
 * next key press hides them and clicks the enabled button whose letter matches. Mouse presses and
 * window deactivation also hide them. m_bAltAlone tracks whether Alt was pressed with no other key
 * in between.
 */
#include "app/CKeyTips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

CKeyTips::CKeyTips(QWidget* ribbon, const QList<QPair<QAbstractButton*, QChar>>& buttons)
    : QObject(ribbon), m_ribbon(ribbon), m_buttons(buttons)
{
    // Installed on the application so key events reach it whichever child widget has focus.
    qApp->installEventFilter(this);
}

bool CKeyTips::eventFilter(QObject* watched, QEvent* event)
{
    // Only keys meant for the ribbon's own window count; a dialog's keys are its own.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_ribbon->window())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsShown())
            return OnKeyWhileShown(key->key());
        // Any other key press clears the flag, so combinations such as Alt+F never show the tips;
        // an auto-repeated Alt clears it too.
        m_bAltAlone = key->key() == Qt::Key_Alt && !key->isAutoRepeat();
        return false;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt && m_bAltAlone && !IsShown()) {
            m_bAltAlone = false;
            Show();
            // The release is consumed so it does not reach the window.
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
        Hide();
        return false;
    default:
        return false;
    }
}

bool CKeyTips::OnKeyWhileShown(int key)
{
    Hide();
    for (const auto& [button, letter] : m_buttons) {
        // Letters are compared in upper case because Qt key codes for letters are upper-case code
        // points. The letter of a disabled button only hides the tips.
        if (key == letter.toUpper().unicode() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    // Escape and Alt are swallowed; any other key goes on to its widget.
    return key == Qt::Key_Escape || key == Qt::Key_Alt;
}

void CKeyTips::Show()
{
    for (const auto& [button, letter] : m_buttons) {
        if (!button->isVisible())
            continue;
        auto* badge = new QLabel(QString(letter), m_ribbon);
        badge->setObjectName(QStringLiteral("keyTip"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFrameShape(QFrame::Box);
        badge->setAutoFillBackground(true);
        badge->setBackgroundRole(QPalette::ToolTipBase);
        badge->setForegroundRole(QPalette::ToolTipText);
        // At least 18 by 18 pixels, so a narrow letter still gets a square badge.
        badge->setFixedSize(badge->sizeHint().expandedTo(QSize(18, 18)));
        const QPoint bottom = button->mapTo(m_ribbon, QPoint(button->width() / 2, button->height()));
        // Centred horizontally on the button, with its bottom on the button's bottom edge.
        badge->move(bottom.x() - badge->width() / 2, bottom.y() - badge->height());
        badge->setEnabled(button->isEnabled());
        badge->show();
        m_badges.append(badge);
    }
}

void CKeyTips::Hide()
{
    // The badges are children of the ribbon, so deleting them also removes them from it.
    qDeleteAll(m_badges);
    m_badges.clear();
}

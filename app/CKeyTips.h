#pragma once
#include <QList>
#include <QObject>
#include <QPair>

class QAbstractButton;
class QLabel;
class QWidget;

// Key tips as ribbons show them: Alt pressed and released alone puts a letter on every ribbon command; that
// letter then runs the command. Escape, Alt again, a click or any other key takes the letters away.
class CKeyTips : public QObject {
    Q_OBJECT
public:
    // Each button with its letter; the letters are drawn over the ribbon.
    CKeyTips(QWidget* ribbon, const QList<QPair<QAbstractButton*, QChar>>& buttons);

    bool IsShown() const { return !m_badges.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    void Hide();
    bool OnKeyWhileShown(int key);

    QWidget* m_ribbon;
    QList<QPair<QAbstractButton*, QChar>> m_buttons;
    QList<QLabel*> m_badges;
    bool m_bAltAlone = false;
};

/*
 * Builds the ribbon: the application button and one tab on the top row, and below them three
 * framed panels of large buttons with the style chooser at the right end. Each button's label,
 * tooltip, image and key tip come from one table keyed by command id. Every button click and every
 * style menu entry emits commandTriggered with its id, so the owner handles both through one
 * signal. Buttons are stored in m_buttons as they are made, and the key tips and Button() read
 * them from there.
 */
#include "app/CRibbonBar.h"

#include "app/CKeyTips.h"
#include "app/FrameCommands.h"
#include "app/VisualStyle.h"

#include <QActionGroup>
#include <QMenu>

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QTabBar>
#include <QToolButton>

namespace {

// One button's text. image is the index of the square cut from each image strip, and keyTip is the
// letter the key tips show for the button.
struct ButtonText {
    int commandId;
    const char* label;
    const char* tooltip;
    int image; // index in the ribbon image strips
    char keyTip;
};

// Both Save entries share the label "Save" and differ only by tooltip and panel. Every command
// placed in a panel needs an entry here, and this order is also the key tips' order.
constexpr ButtonText kButtons[] = {
    {app::kCmdOpen, "Open", "Open Mbox file", 0, 'O'},
    {app::kCmdStop, "Stop", "Stop running process", 1, 'T'},
    {app::kCmdSave, "Save", "Save recovered data", 2, 'S'},
    {app::kCmdLoadSnapshot, "Load", "Load Snapshot", 6, 'L'},
    {app::kCmdSaveSnapshot, "Save", "Save Snapshot", 7, 'N'},
    {app::kCmdHelp, "Help", "Help for Orlanda", 8, 'H'},
    {app::kCmdAbout, "About", "About Orlanda", 9, 'A'},
};
constexpr char kStyleKeyTip = 'Y';

// Cuts square number index out of a horizontal strip; with size 32 and index 2 that is the square
// from x 64 to 95. The file is loaded again on each call, and a strip that cannot be loaded gives
// an empty pixmap.
QPixmap StripImage(const QString& strip, int size, int index)
{
    return QPixmap(strip).copy(index * size, 0, size, size);
}

// A linear search; an id missing from the table falls back to the first entry, so such a button
// would show Open's text and image rather than fail.
const ButtonText& TextOf(int commandId)
{
    for (const ButtonText& text : kButtons) {
        if (text.commandId == commandId)
            return text;
    }
    return kButtons[0];
}

} // namespace

CRibbonBar::CRibbonBar(QWidget* parent)
    : QWidget(parent)
    , m_tabs(new QTabBar(this))
{
    setObjectName(QStringLiteral("ribbon"));
    setAutoFillBackground(true);
    auto* appButton = new QToolButton(this);
    appButton->setFixedSize(42, 42);
    appButton->setIcon(StripImage(QStringLiteral(":/frame/panel_312.png"), 16, 0));
    appButton->setIconSize(QSize(32, 32));
    appButton->setAutoRaise(true);
    // CategoryTitle reads this text back from tab 0.
    m_tabs->addTab(QStringLiteral("Orlanda"));
    m_tabs->setDrawBase(false);

    auto* panels = new QHBoxLayout;
    panels->setContentsMargins(4, 2, 4, 2);
    // The ids in each list give the panel's buttons from left to right, and each id must have an
    // entry in kButtons.
    panels->addWidget(MakePanel(QStringLiteral("Orlanda"), {app::kCmdOpen, app::kCmdStop, app::kCmdSave}));
    panels->addWidget(MakePanel(QStringLiteral("Save & Log Snapshot"), {app::kCmdLoadSnapshot, app::kCmdSaveSnapshot}));
    panels->addWidget(MakePanel(QStringLiteral("About Orlanda"), {app::kCmdHelp, app::kCmdAbout}));
    panels->addStretch(1);
    panels->addWidget(MakeStyleChooser(), 0, Qt::AlignTop);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);
    grid->addWidget(appButton, 0, 0);
    grid->addWidget(m_tabs, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addLayout(panels, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Runs after all panels are built, because m_buttons is only filled in MakeButton; every id in
    // kButtons is placed in one of the panels above, so each lookup finds its button.
    QList<QPair<QAbstractButton*, QChar>> tips;
    for (const ButtonText& text : kButtons)
        tips.append({m_buttons.value(text.commandId), QChar::fromLatin1(text.keyTip)});
    tips.append({m_pStyleChooser, QChar::fromLatin1(kStyleKeyTip)});
    m_pKeyTips = new CKeyTips(this, tips);
}

QString CRibbonBar::CategoryTitle() const
{
    return m_tabs->tabText(0);
}

QWidget* CRibbonBar::MakePanel(const QString& title, const QList<int>& commandIds)
{
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setHorizontalSpacing(2);
    for (int column = 0; column < commandIds.size(); ++column)
        layout->addWidget(MakeButton(commandIds[column]), 0, column);
    auto* caption = new QHBoxLayout;
    auto* icon = new QLabel(panel);
    icon->setPixmap(StripImage(QStringLiteral(":/frame/panel_312.png"), 16, 1));
    caption->addStretch(1);
    caption->addWidget(icon);
    caption->addWidget(new QLabel(title, panel));
    caption->addStretch(1);
    // The caption sits in row 1 and spans all of the button columns above it.
    layout->addLayout(caption, 1, 0, 1, static_cast<int>(commandIds.size()));
    return panel;
}

// "Style" with a menu of the visual styles, as ribbon programs have at the ribbon's right end.
QToolButton* CRibbonBar::MakeStyleChooser()
{
    m_pStyleChooser = new QToolButton(this);
    m_pStyleChooser->setObjectName(QStringLiteral("styleChooser"));
    m_pStyleChooser->setText(QStringLiteral("St&yle"));
    m_pStyleChooser->setToolTip(QStringLiteral("Choose the window's colours"));
    m_pStyleChooser->setPopupMode(QToolButton::InstantPopup);
    m_pStyleChooser->setAutoRaise(true);
    auto* menu = new QMenu(m_pStyleChooser);
    // A QActionGroup is exclusive by default, so checking one style unchecks the one checked
    // before.
    auto* group = new QActionGroup(menu);
    for (const auto& [id, name] : app::VisualStyleNames()) {
        QAction* action = menu->addAction(name);
        action->setCheckable(true);
        action->setData(id);
        group->addAction(action);
        // The id is copied by init-capture because a structured binding cannot be captured
        // directly by a lambda before C++20.
        connect(action, &QAction::triggered, this, [this, id = id] { emit commandTriggered(id); });
    }
    m_pStyleChooser->setMenu(menu);
    return m_pStyleChooser;
}

void CRibbonBar::SetCurrentStyle(int styleId)
{
    // Sets each entry's check from the id stored in its data, so an id that is not in the menu
    // leaves every entry unchecked.
    for (QAction* action : m_pStyleChooser->menu()->actions())
        action->setChecked(action->data().toInt() == styleId);
}

QToolButton* CRibbonBar::MakeButton(int commandId)
{
    const ButtonText& text = TextOf(commandId);
    // The icon holds both a 32 and a 16 pixel image, and Qt picks whichever size it is asked to
    // draw.
    QIcon icon(StripImage(QStringLiteral(":/frame/ribbon_large_310.png"), 32, text.image));
    icon.addPixmap(StripImage(QStringLiteral(":/frame/ribbon_small_314.png"), 16, text.image));
    auto* button = new QToolButton(this);
    button->setText(QString::fromUtf8(text.label));
    button->setToolTip(QString::fromUtf8(text.tooltip));
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(54);
    connect(button, &QToolButton::clicked, this, [this, commandId] { emit commandTriggered(commandId); });
    m_buttons.insert(commandId, button);
    return button;
}

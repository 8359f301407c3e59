/*
 * Builds the fixed-size About box: a banner picture, the application title, three clickable
 * addresses and a notice line over a rule. Its links open through platform::OpenAddress, using the
 * dialog's IUserPrompts. Return, Enter and Escape are eaten by an event filter on the dialog and
 * all its children, so only OK or the caption closes it. A left-button press starts the window
 * manager's move or, where that is not available, lets mouseMoveEvent drag the window.
 */
#include "ui/dialogs/CTeldoraAboutDlg.h"

#include "platform/AppTitle.h"
#include "platform/OpenAddress.h"
#include "platform/ProductLinks.h"
#include "platform/UserPrompts.h"
#include "ui/dialogs/CDialogUnits.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

namespace {

// The banner picture's size in pixels; it sits at the top-left corner.
constexpr QSize kBannerSize(395, 85);

QFont TitleFont()
{
    // Asks for Arial, falling back to a sans-serif font where Arial is missing. It is used for
    // both the title and the notice.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    return font;
}

bool IsSwallowedKey(const QEvent* event)
{
    // Also catches ShortcutOverride, so shortcuts bound to these keys do not fire either.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

CTeldoraAboutDlg::CTeldoraAboutDlg(IUserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(platform::kAppTitle());
    const CDialogUnits units(font());
    const QSize size = units.Size(263, 166);
    // The dialog is made at least as wide as the banner, 395 pixels, whatever the font gives.
    setFixedSize(std::max(size.width(), kBannerSize.width()), size.height());

    auto* banner = new QLabel(this);
    banner->setPixmap(QPixmap(QStringLiteral(":/frame/banner_316.png")));
    banner->setGeometry(QRect(QPoint(0, 0), kBannerSize));
    const QFont titleFont = TitleFont();
    AddText(platform::kAppTitle(), units.Rect(29, 65, 221, 12), titleFont)->setObjectName(QStringLiteral("title1027"));
    // Only the top-left corner of the rectangle is used. adjustSize later sizes each link to its
    // text.
    AddLink(platform::kMakerWebAddress(), platform::kMakerWebAddress(), QStringLiteral("Company website"), units.Rect(81, 81, 0, 0).topLeft());
    AddLink(platform::kSupportEmailAddress(), QStringLiteral("mailto:") + platform::kSupportEmailAddress(),
        QStringLiteral("Support email address"), units.Rect(81, 91, 0, 0).topLeft());
    AddLink(platform::kSalesEmailAddress(), QStringLiteral("mailto:") + platform::kSalesEmailAddress(), QStringLiteral("Sales email address"),
        units.Rect(81, 103, 0, 0).topLeft());
    AddText(NoticeText(), units.Rect(25, 121, 233, 15), titleFont)->setObjectName(QStringLiteral("notice1026"));
    // A line of 60 underscores drawn as a rule below the notice.
    AddText(QString(60, QLatin1Char('_')), units.Rect(21, 132, 223, 14), font());

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(units.Rect(109, 146, 50, 16));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The dialog itself is filtered as well as every child, so the keys never reach QDialog's own
    // handling.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

QString CTeldoraAboutDlg::NoticeText()
{
    return QStringLiteral("Reads your mail, never changes it.");
}

QLabel* CTeldoraAboutDlg::AddText(const QString& text, const QRect& where, const QFont& font)
{
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(where);
    return label;
}

QLabel* CTeldoraAboutDlg::AddLink(const QString& text, const QString& url, const QString& tooltip, QPoint at)
{
    // The address and the text are both HTML-escaped, so characters such as '&' or '"' cannot
    // break the anchor markup.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()), this);
    link->setToolTip(tooltip);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Activating a link passes the href to OpenAddress instead of letting the label open it
    // itself.
    connect(link, &QLabel::linkActivated, this, [this](const QString& target) { platform::OpenAddress(m_prompts, target); });
    link->move(at);
    link->adjustSize();
    return link;
}

bool CTeldoraAboutDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (IsSwallowedKey(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CTeldoraAboutDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    // Prefer the window manager's own move; where it has none, follow the mouse.
    m_bDragging = !(windowHandle() && windowHandle()->startSystemMove());
    // Stores the cursor's distance from the frame's corner. With the cursor at (500,300) and the
    // corner at (450,280), the offset is (50,20), so the cursor at (600,350) puts the corner at
    // (550,330).
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CTeldoraAboutDlg::mouseMoveEvent(QMouseEvent* event)
{
    // Does nothing when the window manager's move was started, because m_bDragging is then false.
    if (m_bDragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

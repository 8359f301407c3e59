/*
 * Resolves a style id to a colour set, builds a Qt palette from it and installs it over a Fusion
 * proxy style that redraws check-box and radio outlines. ApplyVisualStyle first snapshots the
 * desktop palette, then installs the proxy once, then sets the palette. Style 219 is resolved on
 * every ColoursOf call through DesktopPrefersDark, which may wait up to a second on gsettings and
 * then reads that snapshot. So the snapshot must exist before any palette of ours replaces the
 * desktop's.
 */
#include "app/VisualStyle.h"

#include "platform/SettingsStore.h"
#include "ui/controls/ColourContrast.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <utility>

namespace app {

namespace {

// One look as six opaque colours; QColor(QRgb) ignores the alpha byte, so the table needs none.
struct StyleColours {
    int id;
    const char* name;
    QRgb window;    // frame, ribbon and bars
    QRgb button;
    QRgb base;      // lists and text fields
    QRgb text;
    QRgb highlight; // selection
    QRgb tip;       // caption bar
};

// Listed in the order VisualStyleNames returns them; ids must be unique, since ColoursOf takes the
// first match.
constexpr StyleColours kStyles[] = {
    {210, "Windows 2000", 0xd4d0c8, 0xd4d0c8, 0xffffff, 0x000000, 0x0a246a, 0xffffe1},
    {211, "Office XP", 0xf9f8f7, 0xe6e4e0, 0xffffff, 0x000000, 0x316ac5, 0xffffe1},
    {212, "Windows XP", 0xece9d8, 0xf1efe2, 0xffffff, 0x000000, 0x316ac5, 0xffffe1},
    {213, "Office 2003", 0xc3daf9, 0xdde9fb, 0xffffff, 0x000000, 0x3169c6, 0xfff4cc},
    {214, "Visual Studio 2005", 0xeeede5, 0xe4e2d5, 0xffffff, 0x000000, 0x3399ff, 0xffffe1},
    {215, "Office 2007 (blue)", 0xbfdbff, 0xdbe7f8, 0xffffff, 0x15428b, 0x4f8fd8, 0xfff7d6},
    {216, "Office 2007 (black)", 0x535353, 0x6a6a6a, 0x2f2f2f, 0xf0f0f0, 0xe39a2b, 0x444444},
    {217, "Office 2007 (silver)", 0xd0d4dd, 0xe3e6ec, 0xffffff, 0x20304a, 0x8795ad, 0xf7f7f7},
    {218, "Office 2007 (aqua)", 0xc4d3dd, 0xdde7ee, 0xffffff, 0x1e395b, 0x62a0c6, 0xf2f8fb},
};
// The dark look of style 219 on a dark desktop.
constexpr StyleColours kDark = {kFollowDesktopLook, "Dark (follows the desktop)", 0x2b2d30, 0x3c3f41, 0x1e1f22,
    0xdfe1e5, 0x2f65b8, 0x393b40};

// Id 219 gives kDark only while the desktop prefers dark; unknown ids fall back to the default
// look, whose id must be found in kStyles for the recursion to stop.
const StyleColours& ColoursOf(int id)
{
    if (id == kFollowDesktopLook)
        return DesktopPrefersDark() ? kDark : ColoursOf(platform::kDefaultApplicationLook);
    for (const StyleColours& style : kStyles) {
        if (style.id == id)
            return style;
    }
    return ColoursOf(platform::kDefaultApplicationLook);
}

// A selection dark enough for white text.
QColor SelectionFor(QColor highlight)
{
    // Each step divides the colour's value by 1.1; a colour already at 4.5:1 against white comes
    // back unchanged.
    while (ui::ContrastRatio(highlight, Qt::white) < 4.5)
        highlight = highlight.darker(110);
    return highlight;
}

// Fusion draws check-box outlines a shade off the window colour, which a dark style's lists swallow; this
// style draws them over in a colour that stands out against the list.
class CReadableStyle : public QProxyStyle {
public:
    // The object name is how ApplyVisualStyle tells that this style is already installed.
    CReadableStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { setObjectName("readable"); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Fusion paints the indicator first and the outline goes on top; every other primitive is
        // left as Fusion drew it.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorItemViewItemCheck
            && element != PE_IndicatorRadioButton)
            return;
        painter->save();
        // Only the circle needs smoothing; the square's half-pixel rectangle stays sharp without
        // it.
        painter->setRenderHint(QPainter::Antialiasing, element == PE_IndicatorRadioButton);
        painter->setPen(CheckBoxOutline(option->palette));
        painter->setBrush(Qt::NoBrush);
        // Insetting by half a pixel puts a one-pixel pen on pixel centres inside the rect: a 13×13
        // rect spans 0.5 to 12.5.
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorRadioButton)
            painter->drawEllipse(box);
        else
            painter->drawRect(box);
        painter->restore();
    }

    static QColor CheckBoxOutline(const QPalette& palette)
    {
        const QColor base = palette.color(QPalette::Base);
        // Text is mixed with Base by one third and then passed through ui::Readable against Base,
        // so the outline follows whichever palette is in force.
        return ui::Readable(ui::Mixed(palette.color(QPalette::Text), base, 1.0 / 3), base);
    }
};

bool DarkThemeName(const QString& name)
{
    return name.contains(QStringLiteral("dark"), Qt::CaseInsensitive);
}

// The platform's own palette, as it was before any style of ours replaced it.
const QPalette& DesktopPalette()
{
    // A function-local static is set on the first call only, so later setPalette calls leave it as
    // the platform gave it.
    static const QPalette desktop = QGuiApplication::palette();
    return desktop;
}

} // namespace

QPalette VisualStylePalette(int id)
{
    const StyleColours& c = ColoursOf(id);
    // This constructor derives the bevel roles (light, dark, mid, shadow) from button and window;
    // the lines below override the rest.
    QPalette palette(QColor(c.button), QColor(c.window));
    const QColor base(c.base);
    palette.setColor(QPalette::Base, base);
    // A dark base gets a lighter alternate row and a light base a slightly darker one: white
    // (lightness 255) takes darker(104).
    palette.setColor(QPalette::AlternateBase, base.lightness() < 128 ? base.lighter(115) : base.darker(104));
    // Disabled texts halfway to their background: still seen, and seen to be off.
    const std::pair<QPalette::ColorRole, QColor> texts[] = {{QPalette::WindowText, QColor(c.window)},
        {QPalette::Text, base}, {QPalette::ButtonText, QColor(c.button)}};
    for (const auto& [role, background] : texts) {
        palette.setColor(role, QColor(c.text));
        palette.setColor(QPalette::Disabled, role, ui::Mixed(QColor(c.text), background, 0.5));
    }
    const QColor selection = SelectionFor(QColor(c.highlight));
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(c.tip));
    palette.setColor(QPalette::ToolTipText, ui::Readable(QColor(c.text), QColor(c.tip)));
    palette.setColor(QPalette::Link, ui::Readable(QColor(c.highlight), base));
    palette.setColor(QPalette::PlaceholderText, ui::Readable(QColor(c.text).lighter(150), base));
    return palette;
}

void ApplyVisualStyle(int id)
{
    // Called for its side effect: it fixes the desktop snapshot before setPalette below replaces
    // the application palette.
    DesktopPalette();
    if (QApplication::style()->objectName() != QStringLiteral("readable"))
        QApplication::setStyle(new CReadableStyle); // the application owns its style
    QApplication::setPalette(VisualStylePalette(id));
}

QList<QPair<int, QString>> VisualStyleNames()
{
    QList<QPair<int, QString>> names;
    for (const StyleColours& style : kStyles)
        names.append({style.id, QString::fromLatin1(style.name)});
    names.append({kDark.id, QString::fromLatin1(kDark.name)});
    return names;
}

bool DesktopPrefersDark()
{
    // Checked in order: a dark GTK_THEME name, then gsettings' color-scheme, then the snapshot's
    // window lightness.
    if (DarkThemeName(qEnvironmentVariable("GTK_THEME")))
        return true;
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"),
        {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme")});
    // If gsettings is missing or hangs, this gives false within one second and the palette
    // decides.
    if (gsettings.waitForFinished(1000) && gsettings.readAllStandardOutput().contains("prefer-dark"))
        return true;
    return DesktopPalette().color(QPalette::Window).lightness() < 128;
}

} // namespace app

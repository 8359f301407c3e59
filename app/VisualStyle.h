#pragma once
#include <QList>
#include <QPair>
#include <QPalette>
#include <QString>

namespace app {

// Style 219 follows the desktop: the dark look while the desktop prefers dark colours, else the default look.
constexpr int kFollowDesktopLook = 219;

// The palette of visual style id (210 to 219); other ids give the default style 215's. Every style's texts,
// selections, links and check-box outlines stand out against their backgrounds by 4.5:1 at least.
QPalette VisualStylePalette(int id);

// Makes id the application's look: the Fusion style, with readable check-box outlines, and the style's palette.
void ApplyVisualStyle(int id);

// The styles a person can choose, by id and name, in the order the chooser lists them.
QList<QPair<int, QString>> VisualStyleNames();

// True when the desktop asks for dark colours (its colour-scheme setting, a dark GTK theme or a dark palette).
bool DesktopPrefersDark();

} // namespace app

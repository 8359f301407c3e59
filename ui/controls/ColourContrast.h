#pragma once
#include <QColor>
#include <QPixmap>

namespace ui {

// Contrast ratio of two colours as WCAG defines it: 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// a moved toward b by share (0 keeps a, 1 gives b).
QColor Mixed(const QColor& a, const QColor& b, double share);

// colour made lighter (on a dark background) or darker (on a light one) until it stands out against
// background by at least ratio; unchanged when it does already.
QColor Readable(const QColor& colour, const QColor& background, double ratio = 4.5);

// The picture with its drawn pixels in ink, where its own colours stand out too little against background
// (a dark picture on a dark style); the picture unchanged otherwise.
QPixmap InkedFor(const QPixmap& picture, const QColor& background, const QColor& ink);

} // namespace ui

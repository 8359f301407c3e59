#include "ui/controls/ColourContrast.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double Channel(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c)
{
    return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

// The share of a picture's opaque pixels that stand out (3:1) against background. A drawing with a light
// fill reads by its outline, so a quarter is enough; a few bright pixels in a dark drawing are not.
double ShareStandingOut(const QImage& image, const QColor& background)
{
    int opaque = 0;
    int standingOut = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() <= 128)
                continue;
            ++opaque;
            standingOut += ContrastRatio(pixel, background) >= 3.0 ? 1 : 0;
        }
    }
    return opaque == 0 ? 1.0 : static_cast<double>(standingOut) / opaque;
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Mixed(const QColor& a, const QColor& b, double share)
{
    const auto mix = [share](float x, float y) { return static_cast<float>(x * (1 - share) + y * share); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()));
}

QColor Readable(const QColor& colour, const QColor& background, double ratio)
{
    const bool darkBackground = Luminance(background) < 0.18;
    const QColor target = darkBackground ? QColor(Qt::white) : QColor(Qt::black);
    QColor result = colour;
    // Blend toward white or black in small steps; the end (pure white or black) always reaches 4.5 or more.
    for (int step = 1; step <= 20 && ContrastRatio(result, background) < ratio; ++step)
        result = Mixed(colour, target, step / 20.0);
    return result;
}

QPixmap InkedFor(const QPixmap& picture, const QColor& background, const QColor& ink)
{
    if (picture.isNull() || ShareStandingOut(picture.toImage(), background) >= 0.25)
        return picture;
    QPixmap inked(picture.size());
    inked.fill(Qt::transparent);
    QPainter painter(&inked);
    painter.drawPixmap(0, 0, picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(inked.rect(), ink);
    return inked;
}

} // namespace ui

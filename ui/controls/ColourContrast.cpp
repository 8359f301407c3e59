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

// The median contrast of a picture's opaque pixels against background: a few bright pixels in a dark
// drawing do not make it readable.
double TypicalContrast(const QImage& image, const QColor& background)
{
    std::vector<double> ratios;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 128)
                ratios.push_back(ContrastRatio(pixel, background));
        }
    }
    if (ratios.empty())
        return 21.0;
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    return ratios[ratios.size() / 2];
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable(const QColor& colour, const QColor& background, double ratio)
{
    const bool darkBackground = Luminance(background) < 0.18;
    const QColor target = darkBackground ? QColor(Qt::white) : QColor(Qt::black);
    QColor result = colour;
    // Blend toward white or black in small steps; the end (pure white or black) always reaches 4.5 or more.
    for (int step = 1; step <= 20 && ContrastRatio(result, background) < ratio; ++step) {
        const double t = step / 20.0;
        result = QColor::fromRgbF(static_cast<float>(colour.redF() * (1 - t) + target.redF() * t),
            static_cast<float>(colour.greenF() * (1 - t) + target.greenF() * t),
            static_cast<float>(colour.blueF() * (1 - t) + target.blueF() * t));
    }
    return result;
}

QPixmap InkedFor(const QPixmap& picture, const QColor& background, const QColor& ink)
{
    if (picture.isNull() || TypicalContrast(picture.toImage(), background) >= 3.0)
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

/*
 * Cuts a picture strip into equal cells, with pure magenta made transparent, and hands the cells
 * out by index. ReadableOn builds a recoloured copy, cell by cell.
 */
#include "ui/controls/CImageList.h"

#include "ui/controls/ColourContrast.h"

#include <QBitmap>
#include <QColor>

CImageList::CImageList(const QString& resource, QSize cell) : CImageList(QPixmap(resource), cell) {}

CImageList::CImageList(const QPixmap& strip, QSize cell)
{
    if (strip.isNull() || cell.width() <= 0 || cell.height() <= 0)
        return;
    QPixmap masked = strip;
    masked.setMask(strip.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
    // Cells are taken left to right, and a partial cell at the end is dropped: a 50-pixel strip
    // with 16-pixel cells gives 3.
    for (int x = 0; x + cell.width() <= strip.width(); x += cell.width())
        m_cells.push_back(masked.copy(x, 0, cell.width(), cell.height()));
}

CImageList CImageList::ReadableOn(const QColor& background, const QColor& ink) const
{
    CImageList readable;
    for (const QPixmap& cell : m_cells)
        readable.m_cells.push_back(ui::InkedFor(cell, background, ink));
    return readable;
}

QPixmap CImageList::Image(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return m_cells[static_cast<size_t>(index)];
}

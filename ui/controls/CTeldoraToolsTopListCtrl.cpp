/*
 * Shows email rows in a table view over a CEmailListModel that it creates as its child, and
 * forwards appends, lookups and sorting to that model by row index. Header clicks step the sort
 * order with ui::NextRowOrder, kept in m_sortColumn and m_order, and ask the model to reorder. The
 * untinted image lists are kept so each palette change can tint them again for the model. Mouse
 * and key events become signals that carry row numbers.
 */
#include "ui/controls/CTeldoraToolsTopListCtrl.h"

#include "ui/controls/CEmailListModel.h"
#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

namespace {

// One rule per model column, in column order: a width in pixels and whether the user may drag it.
struct ColumnRule {
    int width;
    bool resizable;
};

constexpr ColumnRule kColumns[CEmailListModel::kColumnCount] = {
    {24, false}, {24, false}, {300, false}, {300, true}, {300, true}, {200, true}, {160, true},
};

} // namespace

CTeldoraToolsTopListCtrl::CTeldoraToolsTopListCtrl(QWidget* parent)
    : QTableView(parent), m_model(new CEmailListModel(this))
{
    setModel(m_model);
    setFrameShape(QFrame::StyledPanel);
    setShowGrid(true);
    setWordWrap(false);
    // The view's own sorting stays off; header clicks sort through OnHeaderClicked and the model
    // instead.
    setSortingEnabled(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setIconSize(QSize(16, 16));
    setHorizontalScrollMode(ScrollPerPixel);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed); // uniform rows keep a million of them smooth
    // At least 18 pixels, else the font height plus 4: a 16-pixel font gives 20.
    rows->setDefaultSectionSize(std::max(18, fontMetrics().height() + 4));

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsMovable(false);
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(false);
    connect(columns, &QHeaderView::sectionClicked, this, &CTeldoraToolsTopListCtrl::OnHeaderClicked);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(0); // the icon columns are narrower than the style's minimum
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < CEmailListModel::kColumnCount; ++column) {
        columns->setSectionResizeMode(column, kColumns[column].resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        columns->resizeSection(column, kColumns[column].width);
    }
    setColumnHidden(CEmailListModel::kMailboxColumn, true);
}

void CTeldoraToolsTopListCtrl::SetMailboxColumnShown(bool shown)
{
    setColumnHidden(CEmailListModel::kMailboxColumn, !shown);
}

void CTeldoraToolsTopListCtrl::OnHeaderClicked(int column)
{
    // A second click on the same column steps File, Ascending, Descending, File; a click on
    // another column always starts at Ascending, so column 3 clicked twice after column 5 gives
    // Ascending, then Descending.
    m_order = column == m_sortColumn ? ui::NextRowOrder(m_order) : ui::RowOrder::Ascending;
    m_sortColumn = column;
    clearSelection();
    m_model->SortRows(column, m_order);
    QHeaderView* columns = horizontalHeader();
    // The header shows only two directions, so File order hides the indicator while Ascending and
    // Descending show it.
    columns->setSortIndicatorShown(m_order != ui::RowOrder::File);
    columns->setSortIndicator(column, m_order == ui::RowOrder::Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CTeldoraToolsTopListCtrl::SetImageLists(const CImageList& rowImages, const CImageList& headerImages)
{
    // The untinted lists are kept so every later palette change tints from them, not from an
    // already tinted copy.
    m_rowImages = rowImages;
    m_headerImages = headerImages;
    ShowImagesReadably();
}

// A dark style would swallow the dark paper clip and envelope; they are inked in the style's text colour.
void CTeldoraToolsTopListCtrl::ShowImagesReadably()
{
    const QPalette& colours = palette();
    m_model->SetImageLists(m_rowImages.ReadableOn(colours.color(QPalette::Base), colours.color(QPalette::Text)),
        m_headerImages.ReadableOn(colours.color(QPalette::Button), colours.color(QPalette::ButtonText)));
}

void CTeldoraToolsTopListCtrl::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // The base view handles the event first; then a palette change derives the images again for
    // the new colours.
    if (event->type() == QEvent::PaletteChange)
        ShowImagesReadably();
}

void CTeldoraToolsTopListCtrl::DeleteAllItems()
{
    m_model->DeleteAllItems();
    // m_sortColumn is kept, but with the order back at File the next click on any column gives
    // Ascending.
    m_order = ui::RowOrder::File;
    horizontalHeader()->setSortIndicatorShown(false);
}

void CTeldoraToolsTopListCtrl::AppendRows(std::vector<display::EmailRow> rows)
{
    m_model->AppendRows(std::move(rows));
}

int64_t CTeldoraToolsTopListCtrl::GetItemCount() const
{
    return m_model->rowCount();
}

int64_t CTeldoraToolsTopListCtrl::GetItemData(int64_t row) const
{
    const display::EmailRow* email = m_model->Row(row);
    return email ? email->nItemData : -1;
}

QString CTeldoraToolsTopListCtrl::GetItemText(int64_t row, int column) const
{
    return m_model->CellText(row, column);
}

void CTeldoraToolsTopListCtrl::EnsureVisible(int64_t row)
{
    // Rows the model does not have are ignored.
    if (!m_model->Row(row))
        return;
    executeDelayedItemsLayout(); // rows appended just before must count in the scroll range
    scrollTo(m_model->index(static_cast<int>(row), 0));
}

const display::EmailRow* CTeldoraToolsTopListCtrl::GetRow(int64_t row) const
{
    return m_model->Row(row);
}

int64_t CTeldoraToolsTopListCtrl::GetSelectionMark() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void CTeldoraToolsTopListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base view updates the selection first; a click outside every cell emits nothing.
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    if (event->button() == Qt::LeftButton)
        emit showMailPreview(index.row());
    else if (event->button() == Qt::RightButton)
        emit rightClickedRow(index.row());
}

void CTeldoraToolsTopListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over empty space never reach the base view.
    if (indexAt(event->position().toPoint()).isValid())
        QTableView::mouseMoveEvent(event);
}

void CTeldoraToolsTopListCtrl::keyPressEvent(QKeyEvent* event)
{
    QTableView::keyPressEvent(event);
    // Emitted after the base view has moved the current row, so the mark is the new row, or -1
    // when there is none.
    emit mailListKey(GetSelectionMark());
}

void CTeldoraToolsTopListCtrl::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    emit mailListKey(GetSelectionMark());
}

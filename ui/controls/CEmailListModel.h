#pragma once
#include "display/EmailRow.h"
#include "jobs/MainFrameInterface.h"
#include "ui/controls/CImageList.h"
#include "ui/controls/EmailRowOrder.h"
#include <QAbstractTableModel>
#include <vector>

// The rows of the email list, in the order they were appended, or sorted by a column: rows appended then
// go to their place in that order.
class CEmailListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The six columns of a mailbox's list and the "Mailbox" column, shown only for search results.
    static constexpr int kColumnCount = 7;
    static constexpr int kMailboxColumn = 6;

    explicit CEmailListModel(QObject* parent = nullptr);

    void SetImageLists(const CImageList& rowImages, const CImageList& headerImages);
    void DeleteAllItems();
    void AppendRows(std::vector<display::EmailRow> rows);
    const display::EmailRow* Row(int64_t row) const;
    // Puts the rows in order by column; RowOrder::File gives back file order.
    void SortRows(int column, ui::RowOrder order);
    QString CellText(int64_t row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void PlaceAppendedRows(size_t sortedCount);

    std::vector<display::EmailRow> m_rows;
    int m_sortColumn = 0;
    ui::RowOrder m_order = ui::RowOrder::File;
    CImageList m_rowImages;
    CImageList m_headerImages;
};

/*
 * Holds the email list's rows in a vector and serves them to a Qt table view: text from CellText,
 * pictures from two image lists, and fixed header titles. Rows arrive in batches through
 * AppendRows. SortRows reorders them and records the column and order, so that PlaceAppendedRows
 * can put later batches in place while persistent indexes follow their rows. DeleteAllItems
 * empties the list and returns it to file order.
 */
#include "ui/controls/CEmailListModel.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kNameColumn = 0;
constexpr int kAttachmentColumn = 1;
constexpr int kNameHeaderImage = 2;
constexpr int kAttachmentHeaderImage = 0;

// Indexed by column; the two picture columns have empty titles and take header images instead.
const char* const kHeaders[CEmailListModel::kColumnCount] = {"", "", "To", "From", "Subject", "Arrival Date/Time",
    "Mailbox"};

} // namespace

CEmailListModel::CEmailListModel(QObject* parent) : QAbstractTableModel(parent) {}

void CEmailListModel::SetImageLists(const CImageList& rowImages, const CImageList& headerImages)
{
    m_rowImages = rowImages;
    m_headerImages = headerImages;
    // Rows get a DecorationRole change only over the two picture columns, and only when rows
    // exist, since index(-1, 1) would be invalid.
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kAttachmentColumn), {Qt::DecorationRole});
}

void CEmailListModel::DeleteAllItems()
{
    beginResetModel();
    m_rows.clear();
    // This also releases the memory of a large list. File order is restored so that the next batch
    // is not placed into a sort that was made for the old rows.
    m_rows.shrink_to_fit();
    m_order = ui::RowOrder::File;
    endResetModel();
}

void CEmailListModel::AppendRows(std::vector<display::EmailRow> rows)
{
    // The view counts rows in int; rows beyond that could not be shown.
    const size_t room = static_cast<size_t>(std::numeric_limits<int>::max()) - m_rows.size();
    // An empty batch, or one that would push the count past INT_MAX, is dropped whole with no
    // signal. Example: 3 rows plus a batch of 2 inserts rows 3 to 4.
    if (rows.empty() || rows.size() > room)
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
    // When sorted, the rows before first are still in order and only the new ones need moving.
    if (m_order != ui::RowOrder::File)
        PlaceAppendedRows(static_cast<size_t>(first));
}

void CEmailListModel::PlaceAppendedRows(size_t sortedCount)
{
    emit layoutAboutToBeChanged();
    const std::vector<size_t> places = ui::PlaceAppendedRows(m_rows, sortedCount, m_sortColumn, m_order);
    // A selected or current row moves down by the appended rows placed before it.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& old : before) {
        // shift counts the entries of places not greater than the old row: with places {1, 4}, row
        // 3 gets shift 1 and becomes row 4. Indexes at or past sortedCount point at just-appended
        // rows and become invalid.
        const auto shift = std::upper_bound(places.begin(), places.end(), size_t(old.row())) - places.begin();
        after.append(old.row() < int(sortedCount) ? index(old.row() + int(shift), old.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

const display::EmailRow* CEmailListModel::Row(int64_t row) const
{
    // Out-of-range rows, negative ones included, give null, which CellText and data turn into
    // empty results.
    if (row < 0 || row >= static_cast<int64_t>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<size_t>(row)];
}

QString CEmailListModel::CellText(int64_t row, int column) const
{
    const display::EmailRow* email = Row(row);
    if (!email)
        return {};
    switch (column) {
    case kNameColumn:
    // Column 0 and the Mailbox column both show the row's name.
    case kMailboxColumn: return email->strName;
    case 2: return email->strTo;
    case 3: return email->strFrom;
    case 4: return email->strSubject;
    case 5: return email->strDate;
    default: return {};
    }
}

void CEmailListModel::SortRows(int column, ui::RowOrder order)
{
    emit layoutAboutToBeChanged();
    ui::SortEmailRows(m_rows, column, order);
    m_sortColumn = column;
    m_order = order;
    emit layoutChanged();
}

int CEmailListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CEmailListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CEmailListModel::data(const QModelIndex& index, int role) const
{
    const display::EmailRow* email = Row(index.row());
    if (!email)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const QString text = CellText(index.row(), index.column());
        // Empty text becomes a null variant, so views get no value rather than an empty string.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::DecorationRole:
        if (index.column() == kNameColumn)
            return m_rowImages.Image(kEmailRowImage);
        // The attachment column has a picture only on rows with bHasAttachment.
        if (index.column() == kAttachmentColumn && email->bHasAttachment)
            return m_rowImages.Image(kAttachmentImage);
        return {};
    default:
        return {};
    }
}

QVariant CEmailListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the seven columns get the base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kHeaders[section]);
    if (role == Qt::DecorationRole && section == kNameColumn)
        return m_headerImages.Image(kNameHeaderImage);
    if (role == Qt::DecorationRole && section == kAttachmentColumn)
        return m_headerImages.Image(kAttachmentHeaderImage);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

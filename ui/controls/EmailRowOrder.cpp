#include "ui/controls/EmailRowOrder.h"

#include "index/MailDate.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <optional>

namespace ui {

namespace {

constexpr int kAttachmentColumn = 1;
constexpr int kDateColumn = 5;

bool FileOrderLess(const display::EmailRow& a, const display::EmailRow& b)
{
    return a.nMailbox != b.nMailbox ? a.nMailbox < b.nMailbox : a.nItemData < b.nItemData;
}

const QString& ColumnText(const display::EmailRow& row, int column)
{
    switch (column) {
    case 2: return row.strTo;
    case 3: return row.strFrom;
    case 4: return row.strSubject;
    case kDateColumn: return row.strDate;
    default: return row.strName;
    }
}

// -1, 0 or 1 for the rows at positions a and b by the column alone, ascending.
class ColumnKeys {
public:
    ColumnKeys(const std::vector<display::EmailRow>& rows, int column) : m_rows(rows), m_column(column)
    {
        if (column == kDateColumn) {
            for (const display::EmailRow& row : rows)
                m_dates.push_back(mailindex::ParseMailDate(row.strDate));
        } else if (column != kAttachmentColumn) {
            QCollator collator;
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            for (const display::EmailRow& row : rows)
                m_texts.push_back(collator.sortKey(ColumnText(row, column)));
        }
    }

    int Compare(size_t a, size_t b) const
    {
        if (m_column == kAttachmentColumn)
            return int(m_rows[a].bHasAttachment) - int(m_rows[b].bHasAttachment);
        if (m_column == kDateColumn) {
            const auto& x = m_dates[a];
            const auto& y = m_dates[b];
            if (!x || !y)
                return 0; // placed by Unparsable
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
        }
        return m_texts[a].compare(m_texts[b]);
    }

    // Unparsable dates go last whatever the direction.
    bool Unparsable(size_t i) const { return m_column == kDateColumn && !m_dates[i]; }

private:
    const std::vector<display::EmailRow>& m_rows;
    const int m_column;
    std::vector<std::optional<qint64>> m_dates;
    std::vector<QCollatorSortKey> m_texts;
};

} // namespace

RowOrder NextRowOrder(RowOrder current)
{
    switch (current) {
    case RowOrder::File: return RowOrder::Ascending;
    case RowOrder::Ascending: return RowOrder::Descending;
    default: return RowOrder::File;
    }
}

void SortEmailRows(std::vector<display::EmailRow>& rows, int column, RowOrder order)
{
    std::sort(rows.begin(), rows.end(), FileOrderLess);
    if (order == RowOrder::File)
        return;
    const ColumnKeys keys(rows, column);
    std::vector<size_t> positions(rows.size());
    std::iota(positions.begin(), positions.end(), size_t(0));
    const int sign = order == RowOrder::Ascending ? 1 : -1;
    std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) {
        if (keys.Unparsable(a) != keys.Unparsable(b))
            return keys.Unparsable(b);
        return sign * keys.Compare(a, b) < 0;
    });
    std::vector<display::EmailRow> sorted;
    sorted.reserve(rows.size());
    for (const size_t p : positions)
        sorted.push_back(std::move(rows[p]));
    rows = std::move(sorted);
}

} // namespace ui

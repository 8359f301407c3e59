/*
 * Orders the email list's rows by one column. SortEmailRows first restores file order (mailbox,
 * then item data), then stable-sorts row positions by keys that ColumnKeys computes once per row,
 * so rows that tie keep file order. PlaceAppendedRows sorts only the newly appended rows that way.
 * It then binary-searches each one into the sorted prefix with RowComparer, which computes keys
 * per comparison and has to rank rows exactly as ColumnKeys does.
 */
#include "ui/controls/EmailRowOrder.h"

#include "index/MailDate.h"

#include <QCollator>
#include <algorithm>
#include <iterator>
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
    // Any other column, 0 and 6 among them, compares by strName.
    default: return row.strName;
    }
}

// -1, 0 or 1 for the rows at positions a and b by the column alone, ascending.
class ColumnKeys {
public:
    ColumnKeys(const std::vector<display::EmailRow>& rows, int column) : m_rows(rows), m_column(column)
    {
        // Keys are made once per row: n date parses or collation keys, rather than two per
        // comparison.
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
            // The sort checks Unparsable before calling this, so an unparsable date arrives here
            // only when both are, and the tie keeps file order.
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

// Tells whether a row goes before another, computing their keys for this one comparison: for the few
// comparisons that place a row among sorted ones. Agrees with ColumnKeys and the order's direction.
class RowComparer {
public:
    RowComparer(int column, RowOrder order) : m_column(column), m_sign(order == RowOrder::Descending ? -1 : 1)
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    }

    bool Before(const display::EmailRow& a, const display::EmailRow& b) const
    {
        if (m_column == kAttachmentColumn)
            return m_sign * (int(a.bHasAttachment) - int(b.bHasAttachment)) < 0;
        if (m_column == kDateColumn) {
            const std::optional<qint64> x = mailindex::ParseMailDate(a.strDate);
            const std::optional<qint64> y = mailindex::ParseMailDate(b.strDate);
            // A parsed date goes before an unparsed one; two unparsed ones tie.
            if (!x || !y)
                return x && !y; // unparsable dates last whatever the direction
            return m_sign * (*x < *y ? -1 : (*x > *y ? 1 : 0)) < 0;
        }
        // Sort keys, as the sort compares them (compare() may differ from them in some locales).
        const QCollatorSortKey x = m_collator.sortKey(ColumnText(a, m_column));
        return m_sign * x.compare(m_collator.sortKey(ColumnText(b, m_column))) < 0;
    }

private:
    const int m_column;
    const int m_sign;
    QCollator m_collator;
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
    // File order first: the stable sort below then breaks every tie by it, and RowOrder::File
    // needs nothing more.
    std::sort(rows.begin(), rows.end(), FileOrderLess);
    if (order == RowOrder::File)
        return;
    const ColumnKeys keys(rows, column);
    std::vector<size_t> positions(rows.size());
    std::iota(positions.begin(), positions.end(), size_t(0));
    const int sign = order == RowOrder::Ascending ? 1 : -1;
    // Positions, not rows, are sorted, because the keys are stored by each row's position before
    // sorting.
    std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) {
        if (keys.Unparsable(a) != keys.Unparsable(b))
            return keys.Unparsable(b);
        // sign flips the comparison: in descending order, Compare = 1 (a later) gives -1, so a
        // goes first.
        return sign * keys.Compare(a, b) < 0;
    });
    std::vector<display::EmailRow> sorted;
    sorted.reserve(rows.size());
    for (const size_t p : positions)
        sorted.push_back(std::move(rows[p]));
    rows = std::move(sorted);
}

std::vector<size_t> PlaceAppendedRows(std::vector<display::EmailRow>& rows, size_t sortedCount, int column, RowOrder order)
{
    std::vector<display::EmailRow> appended(std::make_move_iterator(rows.begin() + std::ptrdiff_t(sortedCount)),
        std::make_move_iterator(rows.end()));
    rows.resize(sortedCount);
    SortEmailRows(appended, column, order);
    const RowComparer comparer(column, order);
    // Each appended row goes after the sorted rows it ties with, as a stable sort in file order puts it.
    std::vector<size_t> places;
    places.reserve(appended.size());
    // from only moves forward, because the appended rows are in the same order. upper_bound puts a
    // row after the sorted rows it ties with. With ascending dates, a prefix of 1, 3, 3, 7 and
    // appended 3, 5 give places 3 and 3.
    auto from = rows.begin();
    for (const display::EmailRow& row : appended) {
        from = std::upper_bound(from, rows.end(), row,
            [&](const display::EmailRow& a, const display::EmailRow& b) { return comparer.Before(a, b); });
        places.push_back(size_t(from - rows.begin()));
    }
    std::vector<display::EmailRow> merged;
    merged.reserve(rows.size() + appended.size());
    size_t next = 0;
    // Each appended row follows the prefix rows its place counts, so the example merges to 1, 3,
    // 3, 3, 5, 7.
    for (size_t k = 0; k < appended.size(); ++k) {
        for (; next < places[k]; ++next)
            merged.push_back(std::move(rows[next]));
        merged.push_back(std::move(appended[k]));
    }
    for (; next < rows.size(); ++next)
        merged.push_back(std::move(rows[next]));
    rows = std::move(merged);
    // A place counts prefix rows only; the appended row's final index is its place plus k, here 3
    // and 4.
    return places;
}

} // namespace ui

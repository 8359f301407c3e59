/*
 * Keeps the mailbox tree as nodes in a hash map keyed by handle, each node listing its children's
 * handles and the roots kept in their own list; a QModelIndex carries the handle as its internal
 * id, so Qt's index, parent and data calls resolve through Find. Insertions and resets go through
 * the begin/end notifications, and changes to a node's item data or state cell emit dataChanged.
 * With m_bSmartCheck, SetCheck spreads a check down through SetSubtreeCheck and up through
 * UpdateAncestors, keeping each record's descendant and checked-descendant counts in step with the
 * state cells.
 */
#include "jobs/MailboxTreeModel.h"

#include <algorithm>

namespace jobs {

MailboxTreeModel::MailboxTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

const MailboxTreeModel::Node* MailboxTreeModel::Find(HTreeItem item) const
{
    const auto it = m_nodes.find(item);
    return it == m_nodes.end() ? nullptr : &it->second;
}

MailboxTreeModel::Node* MailboxTreeModel::Find(HTreeItem item)
{
    const auto it = m_nodes.find(item);
    return it == m_nodes.end() ? nullptr : &it->second;
}

QModelIndex MailboxTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 exists; a parent handle no longer in the map gives an invalid index rather
    // than the root rows.
    if (column != 0 || row < 0)
        return {};
    const Node* node = parent.isValid() ? Find(HandleOf(parent)) : nullptr;
    if (parent.isValid() && !node)
        return {};
    const std::vector<HTreeItem>& rows = node ? node->children : m_roots;
    // The handle goes into the index's internal id, which HandleOf reads back.
    return row < static_cast<int>(rows.size()) ? createIndex(row, 0, quintptr(rows[size_t(row)])) : QModelIndex();
}

QModelIndex MailboxTreeModel::parent(const QModelIndex& child) const
{
    const Node* node = child.isValid() ? Find(HandleOf(child)) : nullptr;
    // A root's parent is kNoTreeItem, for which IndexOf gives the invalid index Qt expects for
    // top-level items.
    return node ? IndexOf(node->parent) : QModelIndex();
}

int MailboxTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_roots.size());
    // Only column-0 indexes have children.
    const Node* node = parent.column() == 0 ? Find(HandleOf(parent)) : nullptr;
    return node ? static_cast<int>(node->children.size()) : 0;
}

int MailboxTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant MailboxTreeModel::data(const QModelIndex& index, int role) const
{
    const Node* node = index.isValid() ? Find(HandleOf(index)) : nullptr;
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole: return node->text;
    case Qt::CheckStateRole:
        // The mixed cell, hot or not, shows as partially checked before the flag is read: hot
        // mixed is 11, and 11 % 8 gives 3.
        return node->stateCell % kHotCellOffset == kCellMixed ? Qt::PartiallyChecked
             : node->record.bChecked                          ? Qt::Checked
                                                              : Qt::Unchecked;
    case Qt::SizeHintRole: return node->sizeHint.isValid() ? QVariant(node->sizeHint) : QVariant();
    case HandleRole: return QVariant::fromValue(HandleOf(index));
    case ItemDataRole: return QVariant::fromValue(qint64(node->data));
    case ImageRole: return node->image;
    case SelectedImageRole: return node->selectedImage;
    case StateCellRole: return node->stateCell;
    default: return {};
    }
}

bool MailboxTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    // A partially checked value counts as unchecked.
    return SetCheck(HandleOf(index), value.value<Qt::CheckState>() == Qt::Checked);
}

Qt::ItemFlags MailboxTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

HTreeItem MailboxTreeModel::InsertItem(HTreeItem parent, const QString& text, int image, int selectedImage)
{
    Node* parentNode = parent == kNoTreeItem ? nullptr : Find(parent);
    if (parent != kNoTreeItem && !parentNode)
        return kNoTreeItem;
    std::vector<HTreeItem>& rows = parentNode ? parentNode->children : m_roots;
    const int row = static_cast<int>(rows.size());
    // The new row is always last, so the notification covers only the parent's old child count as
    // its row.
    beginInsertRows(IndexOf(parent), row, row);
    // Handles only grow and are never reused, not even after Clear.
    const HTreeItem handle = m_nextHandle++;
    Node node;
    node.parent = parent;
    node.row = row;
    node.text = text;
    node.image = image;
    node.selectedImage = selectedImage;
    m_nodes.emplace(handle, std::move(node));
    rows.push_back(handle);
    endInsertRows();
    // The new unchecked item adds one descendant and no checked one to each ancestor, which turns
    // a fully checked ancestor unchecked.
    if (m_bSmartCheck)
        UpdateAncestors(handle, 0, true);
    return handle;
}

void MailboxTreeModel::SetItemData(HTreeItem item, int64_t data)
{
    if (Node* node = Find(item)) {
        node->data = data;
        Changed(item);
    }
}

int64_t MailboxTreeModel::ItemData(HTreeItem item) const
{
    const Node* node = Find(item);
    return node ? node->data : 0;
}

bool MailboxTreeModel::SetCheck(HTreeItem item, bool checked)
{
    CHECKTREEDATA* rec = Record(item);
    if (!rec)
        return false;
    const int value = checked ? 1 : 0;
    const int old = rec->bChecked;
    rec->bChecked = value;
    RefreshStateCell(item);
    // Without smart checks only this item's flag and cell change.
    if (m_bSmartCheck && value != old) {
        // The change in checked items at and below this item: checking one with 3 descendants of
        // which 1 is checked adds 3 - 1 + 1 = 3; unchecking one with 3 checked descendants removes
        // 3 + 1 = 4.
        const int change = value ? rec->nDescendants - rec->nCheckedDescendants + 1 : -(rec->nCheckedDescendants + 1);
        SetSubtreeCheck(item, value);
        UpdateAncestors(item, change, false);
    }
    return true;
}

int MailboxTreeModel::Check(HTreeItem item) const
{
    const CHECKTREEDATA* rec = Record(item);
    return rec ? rec->bChecked : 0;
}

void MailboxTreeModel::SetStateCell(HTreeItem item, int cell)
{
    if (Node* node = Find(item); node && node->stateCell != cell) {
        node->stateCell = cell;
        Changed(item);
    }
}

int MailboxTreeModel::StateCell(HTreeItem item) const
{
    const Node* node = Find(item);
    return node ? node->stateCell : 0;
}

int MailboxTreeModel::ComputeStateCell(HTreeItem item) const
{
    const CHECKTREEDATA* rec = Record(item);
    if (!rec)
        return kCellUnchecked;
    // With smart checks an item that has descendants shows their state rather than its own flag; a
    // leaf shows its flag.
    if (m_bSmartCheck && rec->nDescendants > 0) {
        if (rec->nCheckedDescendants == 0)
            return kCellUnchecked;
        return rec->nCheckedDescendants == rec->nDescendants ? kCellChecked : kCellMixed;
    }
    return rec->bChecked ? kCellChecked : kCellUnchecked;
}

void MailboxTreeModel::RefreshStateCell(HTreeItem item)
{
    SetStateCell(item, ComputeStateCell(item));
}

void MailboxTreeModel::SetSizeHint(HTreeItem item, QSize size)
{
    if (Node* node = Find(item))
        node->sizeHint = size;
}

void MailboxTreeModel::Clear()
{
    beginResetModel();
    // Every node and record goes; old handles then find nothing.
    m_nodes.clear();
    m_roots.clear();
    endResetModel();
}

void MailboxTreeModel::SetSubtreeCheck(HTreeItem item, int checked)
{
    if (CHECKTREEDATA* rec = Record(item)) {
        rec->bChecked = checked;
        // Checking covers every descendant, so the checked count equals the descendant count.
        rec->nCheckedDescendants = checked ? std::max(0, rec->nDescendants) : 0;
        SetStateCell(item, checked ? kCellChecked : kCellUnchecked);
    }
    for (HTreeItem child : Children(item))
        SetSubtreeCheck(child, checked);
}

// Adds change to every ancestor's checked count, nearest first; an ancestor whose own check flips
// also counts itself in the change passed further up.
void MailboxTreeModel::UpdateAncestors(HTreeItem item, int change, bool addDescendant)
{
    // Each ancestor is checked exactly when all its descendants are: with 2 leaf children, 1
    // checked, checking the other brings the parent to 2 of 2, flips it to checked and passes 1 +
    // 1 = 2 to the grandparent.
    for (HTreeItem parent = Parent(item); parent != kNoTreeItem; parent = Parent(parent)) {
        CHECKTREEDATA* rec = Record(parent);
        if (addDescendant)
            ++rec->nDescendants;
        // Clamped so the count never drops below 0, as the record requires.
        rec->nCheckedDescendants = std::max(0, rec->nCheckedDescendants + change);
        const int was = rec->bChecked;
        rec->bChecked = rec->nCheckedDescendants == rec->nDescendants ? 1 : 0;
        RefreshStateCell(parent);
        if (rec->bChecked != was)
            change += rec->bChecked ? 1 : -1;
    }
}

HTreeItem MailboxTreeModel::Parent(HTreeItem item) const
{
    const Node* node = Find(item);
    return node ? node->parent : kNoTreeItem;
}

QString MailboxTreeModel::Text(HTreeItem item) const
{
    const Node* node = Find(item);
    return node ? node->text : QString();
}

std::vector<HTreeItem> MailboxTreeModel::Children(HTreeItem item) const
{
    // Returned by value, so the list stays valid whatever the caller changes while walking it.
    if (item == kNoTreeItem)
        return m_roots;
    const Node* node = Find(item);
    return node ? node->children : std::vector<HTreeItem>{};
}

HTreeItem MailboxTreeModel::Child(HTreeItem item, size_t row) const
{
    const Node* node = item == kNoTreeItem ? nullptr : Find(item);
    if (item != kNoTreeItem && !node)
        return kNoTreeItem;
    const std::vector<HTreeItem>& rows = node ? node->children : m_roots;
    return row < rows.size() ? rows[row] : kNoTreeItem;
}

CHECKTREEDATA* MailboxTreeModel::Record(HTreeItem item)
{
    Node* node = Find(item);
    return node ? &node->record : nullptr;
}

const CHECKTREEDATA* MailboxTreeModel::Record(HTreeItem item) const
{
    const Node* node = Find(item);
    return node ? &node->record : nullptr;
}

QModelIndex MailboxTreeModel::IndexOf(HTreeItem item) const
{
    const Node* node = Find(item);
    // The node's stored row gives the index without searching the parent's children.
    return node ? createIndex(node->row, 0, quintptr(item)) : QModelIndex();
}

HTreeItem MailboxTreeModel::HandleOf(const QModelIndex& index)
{
    return index.isValid() ? HTreeItem(index.internalId()) : kNoTreeItem;
}

std::vector<int64_t> MailboxTreeModel::CheckedFileNumbers() const
{
    std::vector<int64_t> numbers;
    for (HTreeItem file : m_roots) {
        // A checked file item takes all its folder items; otherwise each checked folder item
        // counts alone.
        const bool fileChecked = Check(file) != 0;
        for (HTreeItem folder : Children(file))
            if (fileChecked || Check(folder) != 0)
                numbers.push_back(ItemData(folder));
    }
    std::sort(numbers.begin(), numbers.end());
    // Duplicates are dropped after sorting, so each file number appears once.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void MailboxTreeModel::Changed(HTreeItem item)
{
    // The item's single column-0 cell is both ends of the changed range.
    const QModelIndex index = IndexOf(item);
    emit dataChanged(index, index);
}

} // namespace jobs

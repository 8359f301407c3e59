#pragma once
#include "jobs/MainFrameInterface.h"

#include <QAbstractItemModel>
#include <QSize>
#include <unordered_map>
#include <vector>

// The tree's own record of one item.
struct CHECKTREEDATA {
    int bChecked = 0;
    int bExpanded = 0;           // as tracked by the tree's own expand operations
    int bExpandedOnce = 0;
    int nDescendants = 0;        // items below, at all depths
    int nCheckedDescendants = 0; // checked items below, at all depths; never below 0
    int nTextRight = 0;          // viewport x of the right edge of the text as last drawn
};

namespace jobs {

// The check-box cell an item shows: unchecked, checked or mixed; the hot cells are these plus kHotCellOffset.
enum CheckCell : int { kCellUnchecked = 1, kCellChecked = 2, kCellMixed = 3, kHotCellOffset = 8 };

// The mailbox tree without its widget: items addressed by handles, their text, item data, images and
// records, and the check rules (with smart checks, a check spreads to descendants and ancestors). Checks
// read and write through Qt::CheckStateRole. The window's tree control shows it; the console frame and
// the test recorder keep their tree in one too, so all three answer "which files are checked" alike.
class MailboxTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        HandleRole = Qt::UserRole + 1,
        ItemDataRole,
        ImageRole,
        SelectedImageRole,
        StateCellRole, // the CheckCell shown, hot cells included
    };

    explicit MailboxTreeModel(QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Appended after parent's last child (kNoTreeItem: at the root), unchecked; kNoTreeItem for an unknown parent.
    HTreeItem InsertItem(HTreeItem parent, const QString& text, int image, int selectedImage);
    void SetItemData(HTreeItem item, int64_t data);
    int64_t ItemData(HTreeItem item) const;
    // False (nothing changed) for an unknown item.
    bool SetCheck(HTreeItem item, bool checked);
    int Check(HTreeItem item) const;
    void SetStateCell(HTreeItem item, int cell);
    int StateCell(HTreeItem item) const;
    int ComputeStateCell(HTreeItem item) const; // the cell the item's checks call for
    void SetSizeHint(HTreeItem item, QSize size);
    void Clear();

    bool Contains(HTreeItem item) const { return m_nodes.contains(item); }
    int Count() const { return static_cast<int>(m_nodes.size()); }
    HTreeItem Parent(HTreeItem item) const;
    QString Text(HTreeItem item) const;
    std::vector<HTreeItem> Children(HTreeItem item) const; // kNoTreeItem: the root items
    HTreeItem Child(HTreeItem item, size_t row) const;     // kNoTreeItem when there is no such child
    CHECKTREEDATA* Record(HTreeItem item);
    const CHECKTREEDATA* Record(HTreeItem item) const;
    QModelIndex IndexOf(HTreeItem item) const;
    static HTreeItem HandleOf(const QModelIndex& index);

    // 1-based numbers of the scanned files whose folder item is checked (a checked file item covers its
    // folder items), ascending and each once.
    std::vector<int64_t> CheckedFileNumbers() const;

    bool m_bSmartCheck = false;

private:
    struct Node {
        HTreeItem parent = kNoTreeItem;
        int row = 0;
        std::vector<HTreeItem> children;
        QString text;
        int64_t data = 0;
        int image = 0;
        int selectedImage = 0;
        int stateCell = kCellUnchecked;
        QSize sizeHint;
        CHECKTREEDATA record;
    };

    const Node* Find(HTreeItem item) const;
    Node* Find(HTreeItem item);
    void Changed(HTreeItem item);
    void RefreshStateCell(HTreeItem item);
    void SetSubtreeCheck(HTreeItem item, int checked);
    void UpdateAncestors(HTreeItem item, int change, bool addDescendant);

    std::unordered_map<HTreeItem, Node> m_nodes;
    std::vector<HTreeItem> m_roots;
    HTreeItem m_nextHandle = 1;
};

} // namespace jobs

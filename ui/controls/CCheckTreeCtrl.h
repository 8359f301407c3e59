#pragma once
#include "jobs/MailboxTreeModel.h"
#include "ui/controls/CImageList.h"
#include <QColor>
#include <QTreeView>
#include <vector>

namespace ui {

// What an expand operation does; kCollapseReset may be or-ed into a code.
enum ExpandCode : int { kCollapse = 1, kExpand = 2, kToggle = 3, kCollapseReset = 0x8000 };

// Where a point lies on a row.
enum TreeHitFlags : unsigned {
    kHitNowhere = 0x01,
    kHitOnIcon = 0x02,
    kHitOnLabel = 0x04,
    kHitOnIndent = 0x08,
    kHitOnButton = 0x10,
    kHitOnRight = 0x20,
    kHitOnStateIcon = 0x40,
};

} // namespace ui

// Tree view over a MailboxTreeModel, with three-state check boxes of its own drawing; the model spreads
// check changes to descendants and ancestors. Items are addressed by handles; every operation runs on
// the UI thread.
class CCheckTreeCtrl : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kMaxTipChars = 78;
    static constexpr int kStateCells = 17;

    explicit CCheckTreeCtrl(QWidget* parent = nullptr);
    ~CCheckTreeCtrl() override;

    jobs::MailboxTreeModel* Model() const { return m_model; }
    void Initialize();
    void SetImageList(const CImageList& images);

    jobs::HTreeItem InsertItem(jobs::HTreeItem parent, const QString& text, int image, int selectedImage);
    void SetItemData(jobs::HTreeItem item, int64_t data);
    int64_t GetItemData(jobs::HTreeItem item) const;
    void SetCheck(jobs::HTreeItem item, bool checked);
    int GetCheck(jobs::HTreeItem item) const;
    const CHECKTREEDATA* GetItemRecord(jobs::HTreeItem item) const;
    int GetStateImageIndex(jobs::HTreeItem item) const; // the cell shown, hot cells included
    bool Expand(jobs::HTreeItem item, int code);
    void ExpandAll(jobs::HTreeItem item);
    void CollapseAll(jobs::HTreeItem item);
    void DeleteAllItems();
    bool SelectItemNotify(jobs::HTreeItem item);
    jobs::HTreeItem GetSelectedItem() const;
    jobs::HTreeItem GetParentItem(jobs::HTreeItem item) const;
    QString GetItemText(jobs::HTreeItem item) const;
    int GetCount() const;
    std::vector<jobs::HTreeItem> GetRootItems() const;
    std::vector<jobs::HTreeItem> GetChildItems(jobs::HTreeItem item) const;

    // Hit test in viewport coordinates; flags from TreeHitFlags.
    jobs::HTreeItem HitTest(const QPoint& pos, unsigned* flags) const;
    QRect CheckBoxRect(jobs::HTreeItem item) const; // viewport coordinates
    QRect LabelRect(jobs::HTreeItem item) const;    // viewport coordinates
    QString TooltipTextAt(const QPoint& pos) const; // empty when the row's text is not cut off

    bool m_bCheckBoxes = false;
    bool m_bSelectFollowsCheck = true;
    bool m_bToolTip = false;

signals:
    void showFolderMails(jobs::HTreeItem item);                  // a left click on an item's label
    void checkBoxClicked(jobs::HTreeItem item, int checked);     // after every SetCheck that was not refused
    void itemExpanded(jobs::HTreeItem item, int expanded);       // an expand operation changed bExpanded
    void displayTooltip(jobs::HTreeItem item, bool* handled);    // before the control shows its own tip
    void initTooltip();                                    // after the tip rows are rebuilt
    void selectionChangedNotify(jobs::HTreeItem item);           // SelectItemNotify selects a new item

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CHECKTREEDATA* Record(jobs::HTreeItem item) const;
    void ClickCheckBox(jobs::HTreeItem item);
    void SetExpandedState(jobs::HTreeItem item, int expanded);
    jobs::HTreeItem NextVisibleWithRecord(jobs::HTreeItem from, bool down) const;
    void ReadColours();
    void CreateCheckboxImages();
    void DrawItem(QPainter* painter, const QModelIndex& index, const QRect& cell) const;

    jobs::MailboxTreeModel* m_model;
    bool m_bFirstTime = true;
    bool m_bDestroying = false;
    int m_nCheckBoxSize = 16;
    CImageList m_images;
    CImageList m_stateImages;
    QColor m_clrBackground, m_clrText, m_clrSelBackground, m_clrSelText;
};

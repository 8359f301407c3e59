/*
 * A QTreeView over a jobs::MailboxTreeModel that paints its own rows: a check-box image from a
 * strip of state cells, the item's icon, and a label whose highlight covers only the text's
 * bounds. Check, expand and selection changes go through the model's per-item records and are
 * reported by signals. Record returns null while m_bDestroying is set, which Initialize and
 * DeleteAllItems do around clearing the model, so every member that goes through Record sees no
 * item during a clear. HitTest splits a row into zones (indent, button, state icon, icon, label,
 * right), and the mouse, double-click and tooltip handlers dispatch on those zones. Painting
 * stores each label's right edge in its record, and tooltips read it back.
 */
#include "ui/controls/CCheckTreeCtrl.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QToolTip>
#include <algorithm>

using jobs::HTreeItem;
using jobs::kNoTreeItem;

namespace {

constexpr int kImageSize = 16;
constexpr int kGap = 2;
constexpr int kTextPadding = 2;
// A tooltip is offered only when a label's painted right edge lies more than 3 pixels left of the
// viewport's edge would allow, that is, past width - 3.
constexpr int kTipEdge = 3;

// Decodes a strip cell index. cell % 4 is the check kind, matched against jobs::kCellChecked and
// kCellMixed, with any other kind drawn unchecked. An even cell / 4 means enabled, and cells from
// 8 on are hot. For example, cell 5 is in group 1 and so disabled; cell 9 is enabled and hot; cell
// 13 is disabled and hot.
QStyle::State CellState(int cell)
{
    const int kind = cell % 4;
    QStyle::State state = kind == jobs::kCellChecked ? QStyle::State_On
                        : kind == jobs::kCellMixed   ? QStyle::State_NoChange
                                               : QStyle::State_Off;
    if ((cell / 4) % 2 == 0)
        state |= QStyle::State_Enabled;
    if (cell >= 8)
        state |= QStyle::State_MouseOver;
    return state;
}

} // namespace

// The model is parented to the view, so it is deleted with it.
CCheckTreeCtrl::CCheckTreeCtrl(QWidget* parent) : QTreeView(parent), m_model(new jobs::MailboxTreeModel(this))
{
    setModel(m_model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setEditTriggers(NoEditTriggers);
    setDragDropMode(NoDragDrop);
    setSelectionMode(SingleSelection);
    setAllColumnsShowFocus(true);
    // Columns take their contents' width, built from the size hints set in InsertItem, and the
    // last section does not stretch.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    ReadColours();
}

CCheckTreeCtrl::~CCheckTreeCtrl() = default;

void CCheckTreeCtrl::Initialize()
{
    // While this is true, Record returns null, so code reached during the clear sees no items.
    m_bDestroying = true;
    DeleteAllItems();
    m_bCheckBoxes = true;
    m_bToolTip = true;
    m_model->m_bSmartCheck = false;
    m_bSelectFollowsCheck = true;
    m_nCheckBoxSize = kImageSize;
    // Makes the next paint emit initTooltip.
    m_bFirstTime = true;
    ReadColours();
    // Runs after ReadColours because the strip is filled with the background colour.
    CreateCheckboxImages();
    m_bDestroying = false;
}

void CCheckTreeCtrl::SetImageList(const CImageList& images)
{
    m_images = images;
    viewport()->update();
}

void CCheckTreeCtrl::ReadColours()
{
    const QPalette& pal = palette();
    m_clrBackground = pal.color(QPalette::Base);
    m_clrText = pal.color(QPalette::Text);
    m_clrSelBackground = pal.color(QPalette::Highlight);
    m_clrSelText = pal.color(QPalette::HighlightedText);
}

// One strip of 17 cells: unchecked, checked and mixed, normal, disabled and hot; cells 0, 4, 8,
// 12 and 16 stay empty.
void CCheckTreeCtrl::CreateCheckboxImages()
{
    const int size = m_nCheckBoxSize;
    QPixmap strip(kStateCells * size, size);
    // Filling with the background makes the skipped cells, and the 1-pixel margins around each
    // box, show that colour.
    strip.fill(m_clrBackground);
    QPainter painter(&strip);
    for (int cell = 0; cell < kStateCells; ++cell) {
        if (cell % 4 == 0)
            continue;
        QStyleOptionButton option;
        option.initFrom(this);
        // Each box is inset 1 pixel within its cell; for example, cell 3 at size 16 is drawn at x
        // 49, y 1, 14x14.
        option.rect = QRect(cell * size + 1, 1, size - 2, size - 2);
        option.state = CellState(cell);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    }
    painter.end();
    m_stateImages = CImageList(strip, QSize(size, size));
}

// Painting stores nTextRight in the record, so the record stays writable from const members.
CHECKTREEDATA* CCheckTreeCtrl::Record(HTreeItem item) const
{
    // Returns null for every item while m_bDestroying is set.
    return m_bDestroying ? nullptr : m_model->Record(item);
}

const CHECKTREEDATA* CCheckTreeCtrl::GetItemRecord(HTreeItem item) const
{
    return Record(item);
}

HTreeItem CCheckTreeCtrl::InsertItem(HTreeItem parent, const QString& text, int image, int selectedImage)
{
    const HTreeItem handle = m_model->InsertItem(parent, text, image, selectedImage);
    // Row height is the larger of 18 and the font height + 2. Width allows two 18-pixel slots
    // (check box and icon), the text advance and 4 pixels of padding; a 60-pixel text gives 36 +
    // 60 + 4 = 100.
    const int rowHeight = std::max(kImageSize + 2, fontMetrics().height() + 2);
    const int width = 2 * (kImageSize + kGap) + fontMetrics().horizontalAdvance(text) + 2 * kTextPadding;
    m_model->SetSizeHint(handle, QSize(width, rowHeight));
    return handle;
}

void CCheckTreeCtrl::SetItemData(HTreeItem item, int64_t data)
{
    m_model->SetItemData(item, data);
}

int64_t CCheckTreeCtrl::GetItemData(HTreeItem item) const
{
    return m_model->ItemData(item);
}

int CCheckTreeCtrl::GetCheck(HTreeItem item) const
{
    const CHECKTREEDATA* rec = Record(item);
    // Items without a record read as 0.
    return rec ? rec->bChecked : 0;
}

int CCheckTreeCtrl::GetStateImageIndex(HTreeItem item) const
{
    return m_model->StateCell(item);
}

void CCheckTreeCtrl::SetCheck(HTreeItem item, bool checked)
{
    // Does nothing, and emits no signal, when check boxes are off, the item has no record, or the
    // model's SetCheck returns false.
    if (!m_bCheckBoxes || !Record(item) || !m_model->SetCheck(item, checked))
        return;
    emit checkBoxClicked(item, checked ? 1 : 0);
}

void CCheckTreeCtrl::ClickCheckBox(HTreeItem item)
{
    const CHECKTREEDATA* rec = Record(item);
    if (!rec)
        return;
    SetCheck(item, !rec->bChecked);
    if (m_bSelectFollowsCheck)
        SelectItemNotify(item);
    // The model's computed cell is offset by kHotCellOffset so the clicked box is drawn in its hot
    // variant.
    m_model->SetStateCell(item, m_model->ComputeStateCell(item) + jobs::kHotCellOffset);
}

void CCheckTreeCtrl::SetExpandedState(HTreeItem item, int expanded)
{
    CHECKTREEDATA* rec = Record(item);
    if (!rec)
        return;
    // bExpandedOnce is set on any expand request, even when the record is already expanded;
    // itemExpanded fires only when bExpanded actually changes.
    if (expanded)
        rec->bExpandedOnce = 1;
    if (rec->bExpanded == expanded)
        return;
    rec->bExpanded = expanded;
    emit itemExpanded(item, expanded);
}

bool CCheckTreeCtrl::Expand(HTreeItem item, int code)
{
    const QModelIndex index = m_model->IndexOf(item);
    if (!m_model->hasChildren(index))
        return false;
    // A code collapses if it is kCollapse or carries the kCollapseReset bit. For kToggle the
    // view's new state comes from isExpanded, while the record's comes from bExpanded.
    const bool collapse = code == ui::kCollapse || (code & ui::kCollapseReset) != 0;
    const bool expand = collapse ? false : code == ui::kToggle ? !isExpanded(index) : code == ui::kExpand;
    if (const CHECKTREEDATA* rec = Record(item)) {
        // Items without a record still change in the view; only their record and the itemExpanded
        // signal are skipped.
        const int wanted = collapse ? 0 : code == ui::kToggle ? !rec->bExpanded : 1;
        SetExpandedState(item, wanted);
    }
    setExpanded(index, expand);
    return true;
}

// Depth-first: an item without children ends the recursion for that branch.
void CCheckTreeCtrl::ExpandAll(HTreeItem item)
{
    const QModelIndex index = m_model->IndexOf(item);
    if (!m_model->hasChildren(index))
        return;
    SetExpandedState(item, 1);
    setExpanded(index, true);
    for (HTreeItem child : GetChildItems(item))
        ExpandAll(child);
}

void CCheckTreeCtrl::CollapseAll(HTreeItem item)
{
    if (!m_model->hasChildren(m_model->IndexOf(item)))
        return;
    Expand(item, ui::kCollapse);
    for (HTreeItem child : GetChildItems(item))
        CollapseAll(child);
}

void CCheckTreeCtrl::DeleteAllItems()
{
    // Each root's subtree is collapsed and the first root is selected, with their notifications,
    // before the model is cleared.
    const std::vector<HTreeItem> roots = GetRootItems();
    for (HTreeItem root : roots)
        CollapseAll(root);
    if (!roots.empty())
        SelectItemNotify(roots.front());
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // The flag is saved and restored because Initialize calls this with m_bDestroying already true
    // and needs it kept.
    const bool destroying = m_bDestroying;
    m_bDestroying = true;
    m_model->Clear();
    m_bDestroying = destroying;
}

HTreeItem CCheckTreeCtrl::GetSelectedItem() const
{
    return jobs::MailboxTreeModel::HandleOf(currentIndex());
}

bool CCheckTreeCtrl::SelectItemNotify(HTreeItem item)
{
    // Reselecting the current item returns true without emitting a signal.
    if (item != kNoTreeItem && item == GetSelectedItem())
        return true;
    if (Record(item)) {
        // The signal is emitted before the selection model moves to the item.
        emit selectionChangedNotify(item);
        selectionModel()->setCurrentIndex(m_model->IndexOf(item), QItemSelectionModel::ClearAndSelect);
        return true;
    }
    // With no record, the current index is reasserted as the only selected row and the call
    // returns false.
    if (currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    return false;
}

HTreeItem CCheckTreeCtrl::GetParentItem(HTreeItem item) const
{
    return m_model->Parent(item);
}

QString CCheckTreeCtrl::GetItemText(HTreeItem item) const
{
    return m_model->Text(item);
}

int CCheckTreeCtrl::GetCount() const
{
    return m_model->Count();
}

std::vector<HTreeItem> CCheckTreeCtrl::GetRootItems() const
{
    return m_model->Children(kNoTreeItem);
}

std::vector<HTreeItem> CCheckTreeCtrl::GetChildItems(HTreeItem item) const
{
    // kNoTreeItem gives no children here, whereas GetRootItems passes it to the model to get the
    // top level.
    return item == kNoTreeItem ? std::vector<HTreeItem>{} : m_model->Children(item);
}

QRect CCheckTreeCtrl::CheckBoxRect(HTreeItem item) const
{
    const QModelIndex index = m_model->IndexOf(item);
    if (!index.isValid() || !m_bCheckBoxes)
        return {};
    const QRect cell = visualRect(index);
    // The box is centred vertically; in a 20-pixel row at size 16 its top is cell.top() + 2.
    return QRect(cell.left(), cell.top() + (cell.height() - m_nCheckBoxSize) / 2, m_nCheckBoxSize, m_nCheckBoxSize);
}

QRect CCheckTreeCtrl::LabelRect(HTreeItem item) const
{
    const QModelIndex index = m_model->IndexOf(item);
    if (!index.isValid())
        return {};
    const QRect cell = visualRect(index);
    // The label starts after the check box (16 + 2 when shown) and the icon (16 + 2); with
    // cell.left() 20 and check boxes on, it starts at 56.
    const int left = cell.left() + (m_bCheckBoxes ? m_nCheckBoxSize + kGap : 0) + kImageSize + kGap;
    return QRect(left, cell.top(), fontMetrics().horizontalAdvance(m_model->Text(item)) + kTextPadding, cell.height());
}

HTreeItem CCheckTreeCtrl::HitTest(const QPoint& pos, unsigned* flags) const
{
    // The row is found through column 0, whatever the x of the point.
    const QModelIndex index = indexAt(QPoint(header()->sectionViewportPosition(0), pos.y()));
    const HTreeItem item = jobs::MailboxTreeModel::HandleOf(index);
    // Points outside the viewport horizontally, or on no row, report kHitNowhere.
    if (item == kNoTreeItem || pos.x() < 0 || pos.x() >= viewport()->width()) {
        *flags = ui::kHitNowhere;
        return kNoTreeItem;
    }
    const QRect cell = visualRect(index);
    const QRect label = LabelRect(item);
    if (pos.x() < cell.left()) {
        // Left of the cell, the single indentation step next to it counts as the expand button,
        // but only for items with children; anything further left is indent.
        const bool onButton = pos.x() >= cell.left() - indentation() && m_model->hasChildren(index);
        *flags = onButton ? ui::kHitOnButton : ui::kHitOnIndent;
    } else if (m_bCheckBoxes && pos.x() < cell.left() + m_nCheckBoxSize) {
        *flags = ui::kHitOnStateIcon;
    } else if (pos.x() < label.left()) {
        *flags = ui::kHitOnIcon;
    } else {
        *flags = pos.x() <= label.right() ? ui::kHitOnLabel : ui::kHitOnRight;
    }
    return item;
}

QString CCheckTreeCtrl::TooltipTextAt(const QPoint& pos) const
{
    unsigned flags = 0;
    const HTreeItem item = HitTest(pos, &flags);
    const CHECKTREEDATA* rec = Record(item);
    // Tooltips are offered only over the icon, the label or the state icon.
    if (!rec || !(flags & (ui::kHitOnIcon | ui::kHitOnLabel | ui::kHitOnStateIcon)))
        return {};
    // nTextRight comes from the last paint. With a 200-pixel viewport, a tip is shown only if the
    // label ends past x 197.
    if (rec->nTextRight <= viewport()->width() - kTipEdge)
        return {};
    return GetItemText(item).left(kMaxTipChars);
}

void CCheckTreeCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect cell = visualRect(index);
    // The whole row width is cleared first, so nothing from an earlier paint remains at the row's
    // right.
    painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()), m_clrBackground);
    const int branchLeft = header()->sectionViewportPosition(0);
    // Branch lines fill the space from the start of column 0 to the item's cell.
    drawBranches(painter, QRect(branchLeft, cell.top(), cell.left() - branchLeft, cell.height()), index);
    DrawItem(painter, index, cell);
}

void CCheckTreeCtrl::DrawItem(QPainter* painter, const QModelIndex& index, const QRect& cell) const
{
    const HTreeItem item = jobs::MailboxTreeModel::HandleOf(index);
    // The current index is drawn as selected even when it is not in the selection.
    const bool selected = selectionModel()->isSelected(index) || index == currentIndex();
    int x = cell.left();
    if (m_bCheckBoxes) {
        painter->drawPixmap(x, cell.top() + (cell.height() - m_nCheckBoxSize) / 2,
                            m_stateImages.Image(index.data(jobs::MailboxTreeModel::StateCellRole).toInt()));
        x += m_nCheckBoxSize + kGap;
    }
    // Selected items use their selected image.
    const QPixmap image = m_images.Image(index.data(selected ? jobs::MailboxTreeModel::SelectedImageRole : jobs::MailboxTreeModel::ImageRole).toInt());
    painter->drawPixmap(x, cell.top() + (cell.height() - kImageSize) / 2, image);
    x += kImageSize + kGap;

    const QRect textRect(x, cell.top(), viewport()->width() - x, cell.height());
    painter->fillRect(textRect, m_clrBackground);
    // The label always uses a plain font, whatever weight or style the widget's font carries.
    QFont font = this->font();
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    painter->setFont(font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const QRect bounds = painter->boundingRect(textRect, textFlags, text);
    // Only the text's bounding rectangle gets the selection colour, so the highlight covers just
    // the text.
    painter->fillRect(bounds, selected ? m_clrSelBackground : m_clrBackground);
    painter->setPen(selected ? m_clrSelText : m_clrText);
    painter->drawText(textRect, textFlags, text);
    // Stores the right edge exclusively (right() + 1) through the writable record that const
    // painting reaches via Record.
    if (CHECKTREEDATA* rec = Record(item))
        rec->nTextRight = bounds.right() + 1;
}

void CCheckTreeCtrl::paintEvent(QPaintEvent* event)
{
    // Emits initTooltip once on the first paint after Initialize and again after each resize,
    // since resizeEvent sets m_bFirstTime.
    if (m_bFirstTime && m_bToolTip) {
        m_bFirstTime = false;
        emit initTooltip();
    }
    QTreeView::paintEvent(event);
}

void CCheckTreeCtrl::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    m_bFirstTime = true;
}

void CCheckTreeCtrl::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    // The strip is rebuilt because its empty cells and margins were filled with the old background
    // colour.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        ReadColours();
        if (m_bCheckBoxes)
            CreateCheckboxImages();
    }
}

void CCheckTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    unsigned flags = 0;
    const HTreeItem item = HitTest(pos, &flags);
    if (event->button() == Qt::RightButton) {
        // A right-click on an empty tree is ignored. Otherwise the item under the pointer is
        // selected after the base handling, or kNoTreeItem when there is none.
        if (m_model->rowCount() == 0)
            return;
        QTreeView::mousePressEvent(event);
        SelectItemNotify(item);
        return;
    }
    QTreeView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The check is toggled before the selection moves. showFolderMails is emitted only for a hit
    // on the label.
    if (flags == ui::kHitOnStateIcon)
        ClickCheckBox(item);
    SelectItemNotify(item);
    if (item != kNoTreeItem && flags == ui::kHitOnLabel)
        emit showFolderMails(item);
}

void CCheckTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    unsigned flags = 0;
    const HTreeItem item = HitTest(event->position().toPoint(), &flags);
    CHECKTREEDATA* rec = Record(item);
    // A double-click on the icon, label, button or state icon of an item with children flips the
    // record's bExpanded and emits itemExpanded; the base handler then runs as well.
    if (rec && m_model->hasChildren(m_model->IndexOf(item)) && (flags & (ui::kHitOnIcon | ui::kHitOnLabel | ui::kHitOnButton | ui::kHitOnStateIcon))) {
        rec->bExpandedOnce = 1;
        rec->bExpanded = !rec->bExpanded;
        emit itemExpanded(item, rec->bExpanded);
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void CCheckTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    const HTreeItem item = GetSelectedItem();
    const CHECKTREEDATA* rec = Record(item);
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Space:
        // Space toggles the check and never reaches the base handler, even when nothing can be
        // toggled.
        if (m_bCheckBoxes && rec)
            SetCheck(item, !rec->bChecked);
        return;
    case Qt::Key_Right:
    case Qt::Key_Left: {
        const int wanted = event->key() == Qt::Key_Right ? 1 : 0;
        // Expands or collapses only when the item has descendants and is not already in the wanted
        // state; otherwise the key falls through to the base handler.
        if (rec && rec->nDescendants > 0 && rec->bExpanded != wanted) {
            Expand(item, wanted ? ui::kExpand : ui::kCollapse);
            return;
        }
        break;
    }
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Up and Down skip rows without a record; when none is found, the base handler moves
        // instead.
        if (const HTreeItem next = NextVisibleWithRecord(item, event->key() == Qt::Key_Down)) {
            SelectItemNotify(next);
            scrollTo(currentIndex());
            return;
        }
        break;
    case Qt::Key_Asterisk:
        // Keypad * expands the whole subtree, keeps the current row visible and scrolls back to
        // the left edge.
        if (keypad && item != kNoTreeItem) {
            ExpandAll(item);
            scrollTo(currentIndex());
            horizontalScrollBar()->setValue(0);
            return;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // Only keypad + and - expand or collapse; the main keyboard's keys go to the base handler.
        if (keypad && item != kNoTreeItem) {
            Expand(item, event->key() == Qt::Key_Plus ? ui::kExpand : ui::kCollapse);
            return;
        }
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

HTreeItem CCheckTreeCtrl::NextVisibleWithRecord(HTreeItem from, bool down) const
{
    // Steps from the starting row until a row with a record turns up. It ends with kNoTreeItem
    // when the walk runs past the first or last visible row.
    for (QModelIndex index = m_model->IndexOf(from); index.isValid();) {
        index = down ? indexBelow(index) : indexAbove(index);
        if (const HTreeItem item = jobs::MailboxTreeModel::HandleOf(index); Record(item))
            return item;
    }
    return kNoTreeItem;
}

// Check boxes are the control's own (hot cells, selection following the check): the delegate must not
// toggle the model's check state a second time.
bool CCheckTreeCtrl::edit(const QModelIndex&, EditTrigger, QEvent*)
{
    return false;
}

bool CCheckTreeCtrl::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = TooltipTextAt(help->pos());
    // An empty tip hides any tooltip already shown, and the event is consumed.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    unsigned flags = 0;
    bool handled = false;
    // A receiver connected directly can show its own tooltip and set handled; otherwise the label
    // text is shown.
    emit displayTooltip(HitTest(help->pos(), &flags), &handled);
    if (!handled)
        QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
}

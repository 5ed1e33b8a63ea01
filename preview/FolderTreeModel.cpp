// Folder tree model and view. Node ids of the core tree are the internal ids of the model indexes.
#include "preview/FolderTreeModel.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMouseEvent>
#include <QStyle>

namespace korvale {

namespace {

// The delegate's option setup is protected; this exposes it to compute the check-box rectangle.
class CheckRectDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QRect CheckRect(const QTreeView* view, const QModelIndex& index, const QRect& itemRect) const
    {
        QStyleOptionViewItem opt;
        opt.initFrom(view);
        opt.rect = itemRect;
        initStyleOption(&opt, index);
        const QStyle* style = view->style();
        return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
    }
};

QIcon FolderIcon(int image, int kind)
{
    QStyle* style = QApplication::style();
    if (image == kImageRoot) return style->standardIcon(QStyle::SP_DriveHDIcon);
    switch (kind) {
        case kFolderCalendar: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
        case kFolderContacts: return style->standardIcon(QStyle::SP_DirHomeIcon);
        case kFolderNotes: return style->standardIcon(QStyle::SP_FileIcon);
        case kFolderTasks: return style->standardIcon(QStyle::SP_DialogApplyButton);
        default: return style->standardIcon(QStyle::SP_DirIcon);
    }
}

}  // namespace

Qt::CheckState ToQtCheckState(int state)
{
    switch (state) {
        case kCheckChecked: return Qt::Checked;
        case kCheckPartly: return Qt::PartiallyChecked;
        default: return Qt::Unchecked;
    }
}

FolderTreeModel::FolderTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void FolderTreeModel::SetTree(FolderTree* tree)
{
    beginResetModel();
    m_tree = tree;
    endResetModel();
}

void FolderTreeModel::Reload()
{
    beginResetModel();
    endResetModel();
}

QModelIndex FolderTreeModel::IndexOf(NodeId id) const
{
    if (!m_tree || !m_tree->Contains(id)) return {};
    const FolderTreeNode& node = m_tree->Node(id);
    int row = 0;
    if (node.parent != kNoNode) {
        const auto& siblings = m_tree->Node(node.parent).children;
        row = int(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
    }
    return createIndex(row, 0, quintptr(id));
}

NodeId FolderTreeModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || !m_tree) return kNoNode;
    const NodeId id = NodeId(index.internalId());
    return m_tree->Contains(id) ? id : kNoNode;
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!m_tree || m_tree->Empty() || column != 0 || row < 0) return {};
    if (!parent.isValid()) return row == 0 ? createIndex(0, 0, quintptr(m_tree->Root())) : QModelIndex();
    const NodeId p = NodeOf(parent);
    if (p == kNoNode) return {};
    const auto& children = m_tree->Node(p).children;
    if (row >= int(children.size())) return {};
    return createIndex(row, 0, quintptr(children[std::size_t(row)]));
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    const NodeId id = NodeOf(child);
    if (id == kNoNode) return {};
    return IndexOf(m_tree->Node(id).parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!m_tree || m_tree->Empty()) return 0;
    if (!parent.isValid()) return 1;  // the root node: the OLM file
    const NodeId id = NodeOf(parent);
    return id == kNoNode ? 0 : int(m_tree->Node(id).children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    const NodeId id = NodeOf(index);
    if (id == kNoNode) return {};
    const FolderTreeNode& node = m_tree->Node(id);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: return QString::fromStdString(node.text);
        case Qt::CheckStateRole: return ToQtCheckState(node.check);
        case Qt::DecorationRole: return FolderIcon(node.image, node.kind);
        case Qt::FontRole:
            if (node.bold) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        default: return {};
    }
}

bool FolderTreeModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    // Whatever state the view proposes, the click rules decide (a partly checked node becomes unchecked).
    if (role != Qt::CheckStateRole) return false;
    return ClickCheckBox(NodeOf(index));
}

bool FolderTreeModel::ClickCheckBox(NodeId id)
{
    if (!m_tree || id == kNoNode || !m_tree->ClickCheckBox(id)) return false;
    // Ancestors and the whole subtree may change: refresh every row's check state.
    EmitSubtreeChanged(QModelIndex());
    return true;
}

void FolderTreeModel::EmitSubtreeChanged(const QModelIndex& parent)
{
    const int rows = rowCount(parent);
    if (rows == 0) return;
    emit dataChanged(index(0, 0, parent), index(rows - 1, 0, parent), {Qt::CheckStateRole});
    for (int r = 0; r < rows; ++r) EmitSubtreeChanged(index(r, 0, parent));
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

CLeftTreeCtrl::CLeftTreeCtrl(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("CLeftTreeCtrl"));
    setHeaderHidden(true);
    setItemDelegate(new CheckRectDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QRect CLeftTreeCtrl::CheckBoxRect(const QModelIndex& index) const
{
    auto* delegate = static_cast<CheckRectDelegate*>(itemDelegate());
    return delegate->CheckRect(this, index, visualRect(index));
}

bool CLeftTreeCtrl::OnCheckBox(const QPoint& pos, QModelIndex* hit) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || !CheckBoxRect(index).contains(pos)) return false;
    if (hit) *hit = index;
    return true;
}

void CLeftTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    QModelIndex hit;
    if (event->button() == Qt::LeftButton && OnCheckBox(event->position().toPoint(), &hit)) {
        // Handled here, before the view would move the selection to the clicked row.
        if (auto* m = qobject_cast<FolderTreeModel*>(model())) m->ClickCheckBox(m->NodeOf(hit));
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void CLeftTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // The delegate would toggle the box a second time on release.
    if (event->button() == Qt::LeftButton && OnCheckBox(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void CLeftTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnCheckBox(event->position().toPoint())) {
        // A double click on the box is two clicks, not an expand.
        mousePressEvent(event);
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

}  // namespace korvale

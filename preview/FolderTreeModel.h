// The folder tree of the open mailbox as a Qt item model over the core's FolderTree, with the
// tri-state check boxes whose click rules live in the core.
#pragma once

#include "archive/FolderTree.h"

#include <QAbstractItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace korvale {

class FolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit FolderTreeModel(QObject* parent = nullptr);

    // Shows `tree` (owned by the caller, which keeps it alive); nullptr shows nothing.
    void SetTree(FolderTree* tree);
    // Call after the tree changed outside the model (scan finished, checks cleared by a save).
    void Reload();
    FolderTree* Tree() const { return m_tree; }

    QModelIndex IndexOf(NodeId id) const;
    NodeId NodeOf(const QModelIndex& index) const;
    // Applies the check-box click rules to `id` and refreshes every changed state.
    bool ClickCheckBox(NodeId id);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void EmitSubtreeChanged(const QModelIndex& parent);
    FolderTree* m_tree = nullptr;
};

// Qt check state of a tree check state (1, 2, 3).
Qt::CheckState ToQtCheckState(int state);

// The folder tree view: a click on a check box toggles it through the model and leaves the selection alone.
class CLeftTreeCtrl : public QTreeView {
    Q_OBJECT
public:
    explicit CLeftTreeCtrl(QWidget* parent = nullptr);
    // The check-box rectangle of a row, in viewport coordinates.
    QRect CheckBoxRect(const QModelIndex& index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool OnCheckBox(const QPoint& pos, QModelIndex* hit = nullptr) const;
};

}  // namespace korvale

// CMailView: the mail list with its "<Search>" filter row, the arrangement commands and the context menu.
#pragma once

#include "preview/FilterRow.h"
#include "preview/MailListModel.h"

#include <QWidget>

class QLineEdit;
class QTreeView;
class QMenu;

namespace korvale {

class CMailView : public QWidget {
    Q_OBJECT
public:
    explicit CMailView(QWidget* parent = nullptr, int displayScale = 100);

    MailListModel& Model() { return m_model; }
    QTreeView* List() const { return m_list; }
    QLineEdit* FilterEdit(int column) const { return m_filterRow->Edit(column); }

    // Runs an arrangement command (32873..32881); the group toggle stores the setting through the callback.
    void RunArrangeCommand(int command);
    int CurrentArrangeCommand() const { return m_nCurrentArrange; }
    void SetShowInGroups(bool on);
    bool ShowInGroups() const { return m_model.Grouped(); }
    // Selects the first mail row (row 0, or the first row of the first group).
    void SelectFirstMailRow();
    // The context menu as it is shown on a right click (built fresh each time).
    QMenu* BuildContextMenu(QWidget* parent);
    void Retranslate();

signals:
    // A mail row became current; `row` stays valid until the list changes.
    void mailSelected(const korvale::RecoveredOlmHeaderData& row);
    void showInGroupsChanged(bool on);
    // The number of mail rows shown changed (a folder was loaded, a "<Search>" filter typed).
    void shownCountChanged(int count);

private:
    void OnHeaderClicked(int column);
    void AfterRebuild();
    void FitDateColumn();

    MailListModel m_model;
    QTreeView* m_list = nullptr;
    CFilterRow* m_filterRow = nullptr;
    int m_nCurrentArrange = kCmdArrangeDate;
    int m_nScale = 100;
};

}  // namespace korvale

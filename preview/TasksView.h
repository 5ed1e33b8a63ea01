// CTasksView: the task report grid (type, attachment, subject, due date) with its "<Search>" row, and
// CNotesListView: the notes as large icons. A click on a task or a double click on a note opens it.
#pragma once

#include "items/ItemRecords.h"
#include "preview/FilterRow.h"
#include "preview/TasksListModel.h"

#include <QListWidget>
#include <QLocale>
#include <QWidget>
#include <vector>

class QLineEdit;
class QTreeView;

namespace korvale {

class CTasksView : public QWidget {
    Q_OBJECT
public:
    explicit CTasksView(QWidget* parent = nullptr, int displayScale = 100);

    void SetItems(std::vector<const TasksItem*> items);
    void Clear();
    void SetLocale(const QLocale& locale);
    void Retranslate();
    TasksListModel& Model() { return m_model; }
    QTreeView* Grid() const { return m_grid; }
    QLineEdit* FilterEdit(int column) const { return m_filterRow->Edit(column); }

signals:
    void taskActivated(const korvale::TasksItem* item);

private:
    TasksListModel m_model;
    QTreeView* m_grid = nullptr;
    CFilterRow* m_filterRow = nullptr;
};

class CNotesListView : public QListWidget {
    Q_OBJECT
public:
    explicit CNotesListView(QWidget* parent = nullptr);

    void SetItems(std::vector<const RecoveredNotesData*> items);
    void Clear();
    const RecoveredNotesData* Record(int row) const;

signals:
    void noteActivated(const korvale::RecoveredNotesData* note);

private:
    std::vector<const RecoveredNotesData*> m_items;
};

}  // namespace korvale

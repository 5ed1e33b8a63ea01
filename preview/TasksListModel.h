// TasksListModel: the rows of the task grid of CTasksView.
#pragma once

#include "items/ItemRecords.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QLocale>
#include <array>
#include <vector>

namespace korvale {

enum TaskColumn : int { kTaskColType = 0, kTaskColAttachment, kTaskColSubject, kTaskColDueDate, kTaskColumnCount };

// The rows of the task grid: one per task of the folder shown, filtered by the texts of the
// "<Search>" row (a row stays when each filtered column's text contains the filter, any case).
class TasksListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TasksListModel(QObject* parent = nullptr);

    void SetItems(std::vector<const TasksItem*> items);
    void SetFilter(int column, const QString& text);
    void SetLocale(const QLocale& locale);
    void RefreshHeaders();  // after a change of language
    const TasksItem* Record(const QModelIndex& index) const;
    int RowCountAll() const { return int(m_items.size()); }
    // The due date of a task as a date-time, invalid when the task has no valid due date.
    static QDateTime DueDate(const TasksItem& item);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString CellText(const TasksItem& item, int column) const;
    void Refilter();

    std::vector<const TasksItem*> m_items;
    std::vector<int> m_shown;  // indexes into m_items
    std::array<QString, kTaskColumnCount> m_filters;
    QLocale m_locale;
};

}  // namespace korvale

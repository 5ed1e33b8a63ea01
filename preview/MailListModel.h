// The mail list: seven columns over the mail header rows of a folder, with per-column filters
// ("<Search>" row), sorting by one column and optional grouping by that column.
#pragma once

#include "archive/FolderRecords.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QStringList>
#include <vector>

namespace korvale {

enum MailColumn : int {
    kColImportance = 0,
    kColMessageType,
    kColAttachment,
    kColFrom,
    kColTo,
    kColSubject,
    kColDate,
    kMailColumnCount
};

// Arrangement commands of the list and the column each one arranges by.
enum ArrangeCommand : int {
    kCmdArrangeDate = 32873,
    kCmdArrangeFrom = 32874,
    kCmdArrangeTo = 32875,
    kCmdArrangeMessageType = 32877,
    kCmdArrangeAttachment = 32878,
    kCmdArrangeImportance = 32879,
    kCmdShowInGroups = 32880,
    kCmdArrangeSubject = 32881
};
int ColumnOfArrangeCommand(int command);  // -1 for anything else
int ArrangeCommandOfColumn(int column);

// The date of a mail row's date text: an OLM (ISO) date in UTC shown in local time, else the text read
// in the user's locale or as an RFC 2822 date; invalid when it is none of these.
QDateTime MailRowDate(const std::string& text);

// Data role that returns the row's index in the rows handed in (-1 for a group row).
inline constexpr int kRowIndexRole = Qt::UserRole + 1;

class MailListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit MailListModel(QObject* parent = nullptr);

    void Clear();
    void AddRow(const RecoveredOlmHeaderData& row);
    void SetRows(std::vector<RecoveredOlmHeaderData> rows);
    int RowCountAll() const { return int(m_rows.size()); }
    int VisibleRowCount() const;  // rows that pass the filters (group rows not counted)
    const RecoveredOlmHeaderData* Row(const QModelIndex& index) const;
    const std::vector<RecoveredOlmHeaderData>& Rows() const { return m_rows; }

    // Sorts by `column` (ascending unless `descending`), or groups by it when grouping is on.
    void Arrange(int column, bool descending = false);
    bool Descending() const { return m_bDescending; }
    void SetGrouped(bool grouped);
    bool Grouped() const { return m_bGrouped; }
    int ArrangeColumn() const { return m_nArrangeColumn; }
    void SetFilter(int column, const QString& text);
    QString Filter(int column) const { return m_filters.value(column); }
    // The first mail row as shown: row 0, or the first row of the first group when grouped.
    QModelIndex FirstMailIndex() const;
    // The heading text of a group row, e.g. "Date: Tuesday, 5 March 2024 (3)".
    QString GroupHeading(int group) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static QString ColumnTitle(int column);
    // Redraws titles and cell texts after a language switch, keeping rows and selection.
    void RefreshTexts();

private:
    struct Group {
        QString label;
        std::vector<int> rows;  // indexes into m_rows
    };
    QString CellText(const RecoveredOlmHeaderData& row, int column) const;
    QVariant SortKey(int rowIndex, int column) const;
    bool PassesFilters(int rowIndex) const;
    QString GroupLabel(int rowIndex) const;
    void Rebuild();
    const Group* GroupOf(const QModelIndex& index) const;

    std::vector<RecoveredOlmHeaderData> m_rows;
    std::vector<QDateTime> m_dates;  // parsed date of each row
    std::vector<Group> m_groups;     // one unnamed group when not grouped
    QStringList m_filters;
    int m_nArrangeColumn = kColDate;
    bool m_bDescending = false;
    bool m_bGrouped = false;
};

}  // namespace korvale

// Rows of the task grid: filtering by the "<Search>" row and the cells of each column.
#include "preview/TasksListModel.h"

#include "items/OleDate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace korvale {

namespace {

// A task: a small clipboard with a tick.
QIcon TaskIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4));
    p.drawRect(2, 2, 11, 13);
    p.setPen(QPen(QColor(0x2e, 0x8b, 0x57), 2));
    p.drawLine(4, 9, 7, 12);
    p.drawLine(7, 12, 12, 5);
    return QIcon(pm);
}

}  // namespace

TasksListModel::TasksListModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_locale = QLocale(QLocale::English, QLocale::UnitedStates);
}

void TasksListModel::SetItems(std::vector<const TasksItem*> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    Refilter();
}

void TasksListModel::SetFilter(int column, const QString& text)
{
    if (column < 0 || column >= kTaskColumnCount) return;
    m_filters[column] = text;
    Refilter();
}

void TasksListModel::SetLocale(const QLocale& locale)
{
    m_locale = locale;
    Refilter();
}

QDateTime TasksListModel::DueDate(const TasksItem& item)
{
    const auto parts = OleDateToParts(item.dueTime);
    if (!parts) return {};
    return QDateTime(QDate(parts->year, parts->month, parts->day), QTime(parts->hour, parts->minute, parts->second));
}

QString TasksListModel::CellText(const TasksItem& item, int column) const
{
    switch (column) {
        case kTaskColSubject: return QString::fromStdString(item.name);
        case kTaskColDueDate: {
            const QDateTime due = DueDate(item);
            return due.isValid() ? m_locale.toString(due.date(), QLocale::ShortFormat) : QString();
        }
        default: return {};
    }
}

void TasksListModel::Refilter()
{
    beginResetModel();
    m_shown.clear();
    for (int i = 0; i < int(m_items.size()); ++i) {
        bool keep = true;
        for (int c = 0; c < kTaskColumnCount && keep; ++c)
            if (!m_filters[c].isEmpty())
                keep = CellText(*m_items[std::size_t(i)], c).contains(m_filters[c], Qt::CaseInsensitive);
        if (keep) m_shown.push_back(i);
    }
    endResetModel();
}

void TasksListModel::RefreshHeaders() { emit headerDataChanged(Qt::Horizontal, 0, kTaskColumnCount - 1); }

const TasksItem* TasksListModel::Record(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= int(m_shown.size())) return nullptr;
    return m_items[std::size_t(m_shown[std::size_t(index.row())])];
}

int TasksListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

int TasksListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kTaskColumnCount; }

QVariant TasksListModel::data(const QModelIndex& index, int role) const
{
    const TasksItem* item = Record(index);
    if (!item) return {};
    const int column = index.column();
    if (role == Qt::DisplayRole) return CellText(*item, column);
    if (role == Qt::DecorationRole) {
        if (column == kTaskColType) {
            static const QIcon icon = TaskIcon();
            return icon;
        }
        if (column == kTaskColAttachment && !item->attachmentNames.empty())
            return QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon);
    }
    if (role == Qt::UserRole && column == kTaskColDueDate)
        return DueDate(*item);  // the date-time of the cell, for sorting and tests
    if (role == Qt::ToolTipRole && column == kTaskColSubject) return QString::fromStdString(item->name);
    return {};
}

QVariant TasksListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case kTaskColType: return tr("Message Type");
        case kTaskColAttachment: return tr("Attachment");
        case kTaskColSubject: return tr("Subject");
        case kTaskColDueDate: return tr("Due Date");
        default: return {};
    }
}

}  // namespace korvale

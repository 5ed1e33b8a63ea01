// Mail list model: rows are kept in arrival order; the shown order (filter, sort, groups) is rebuilt
// from them whenever the arrangement changes.
#include "preview/MailListModel.h"

#include "items/OleDate.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QStyle>
#include <QTimeZone>
#include <algorithm>

namespace korvale {

namespace {

constexpr quintptr kGroupTag = quintptr(1) << (sizeof(quintptr) * 8 - 1);

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

int ColumnOfArrangeCommand(int command)
{
    switch (command) {
        case kCmdArrangeImportance: return kColImportance;
        case kCmdArrangeMessageType: return kColMessageType;
        case kCmdArrangeAttachment: return kColAttachment;
        case kCmdArrangeFrom: return kColFrom;
        case kCmdArrangeTo: return kColTo;
        case kCmdArrangeSubject: return kColSubject;
        case kCmdArrangeDate: return kColDate;
        default: return -1;
    }
}

int ArrangeCommandOfColumn(int column)
{
    static const int kCommands[] = {kCmdArrangeImportance, kCmdArrangeMessageType, kCmdArrangeAttachment,
                                    kCmdArrangeFrom,       kCmdArrangeTo,          kCmdArrangeSubject,
                                    kCmdArrangeDate};
    return (column >= 0 && column < kMailColumnCount) ? kCommands[column] : -1;
}

QDateTime MailRowDate(const std::string& text)
{
    if (text.empty()) return {};
    const OleDateValue ole = ParseOlmDateTime(text);
    if (ole.IsValid()) {
        if (auto ms = OleDateToUnixMillis(ole)) return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC).toLocalTime();
    }
    const QString q = ToQ(text).trimmed();
    QDateTime dt = QLocale().toDateTime(q, QLocale::ShortFormat);
    if (!dt.isValid()) dt = QDateTime::fromString(q, Qt::RFC2822Date);
    return dt;
}

MailListModel::MailListModel(QObject* parent) : QAbstractItemModel(parent)
{
    for (int c = 0; c < kMailColumnCount; ++c) m_filters << QString();
    Rebuild();
}

QString MailListModel::ColumnTitle(int column)
{
    switch (column) {
        case kColImportance: return tr("Importance");
        case kColMessageType: return tr("Message Type");
        case kColAttachment: return tr("Attachment");
        case kColFrom: return tr("From");
        case kColTo: return tr("To");
        case kColSubject: return tr("Subject");
        case kColDate: return tr("Date");
        default: return {};
    }
}

void MailListModel::Clear() { SetRows({}); }

void MailListModel::AddRow(const RecoveredOlmHeaderData& row)
{
    m_rows.push_back(row);
    m_dates.push_back(MailRowDate(row.date));
    Rebuild();
}

void MailListModel::SetRows(std::vector<RecoveredOlmHeaderData> rows)
{
    m_rows = std::move(rows);
    m_dates.clear();
    for (const auto& r : m_rows) m_dates.push_back(MailRowDate(r.date));
    Rebuild();
}

int MailListModel::VisibleRowCount() const
{
    int n = 0;
    for (const Group& g : m_groups) n += int(g.rows.size());
    return n;
}

void MailListModel::Arrange(int column, bool descending)
{
    if (column < 0 || column >= kMailColumnCount) return;
    m_nArrangeColumn = column;
    m_bDescending = descending;
    Rebuild();
}

void MailListModel::SetGrouped(bool grouped)
{
    m_bGrouped = grouped;
    Rebuild();
}

void MailListModel::SetFilter(int column, const QString& text)
{
    if (column < 0 || column >= kMailColumnCount || m_filters[column] == text) return;
    m_filters[column] = text;
    Rebuild();
}

QString MailListModel::CellText(const RecoveredOlmHeaderData& row, int column) const
{
    switch (column) {
        case kColImportance: return (row.priority == 2 || row.priority == 4) ? tr("High") : QString();
        case kColMessageType: return tr("Mail");
        case kColAttachment: return row.hasAttachments || row.attachmentCount > 0 ? tr("Attachment") : QString();
        case kColFrom: return ToQ(row.from);
        case kColTo: return ToQ(row.to);
        case kColSubject: return ToQ(row.title);
        case kColDate: {
            const QDateTime& dt = m_dates[std::size_t(&row - m_rows.data())];
            return dt.isValid() ? QLocale().toString(dt, QLocale::ShortFormat) : QString();
        }
        default: return {};
    }
}

QVariant MailListModel::SortKey(int rowIndex, int column) const
{
    const auto& row = m_rows[std::size_t(rowIndex)];
    switch (column) {
        case kColImportance: return (row.priority == 2 || row.priority == 4) ? 1 : 0;
        case kColAttachment: return row.attachmentCount > 0 || row.hasAttachments ? 1 : 0;
        case kColMessageType: return 0;
        case kColDate: {
            const QDateTime& dt = m_dates[std::size_t(rowIndex)];
            return dt.isValid() ? dt.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        }
        default: return CellText(row, column).toLower();
    }
}

bool MailListModel::PassesFilters(int rowIndex) const
{
    const auto& row = m_rows[std::size_t(rowIndex)];
    for (int c = 0; c < kMailColumnCount; ++c) {
        const QString& f = m_filters[c];
        if (!f.isEmpty() && !CellText(row, c).contains(f, Qt::CaseInsensitive)) return false;
    }
    return true;
}

void MailListModel::Rebuild()
{
    beginResetModel();
    std::vector<int> order;
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (PassesFilters(i)) order.push_back(i);
    const int col = m_nArrangeColumn;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QVariant ka = SortKey(a, col), kb = SortKey(b, col);
        if (ka.typeId() == QMetaType::QString)
            return m_bDescending ? kb.toString() < ka.toString() : ka.toString() < kb.toString();
        return m_bDescending ? kb.toLongLong() < ka.toLongLong() : ka.toLongLong() < kb.toLongLong();
    });
    m_groups.clear();
    if (!m_bGrouped) {
        m_groups.push_back(Group{QString(), std::move(order)});
    } else {
        // Rows are in the order of the column, so the rows of one group follow each other (for the
        // date: one group per day).
        for (int i : order) {
            const QString label = GroupLabel(i);
            if (m_groups.empty() || m_groups.back().label != label) m_groups.push_back(Group{label, {}});
            m_groups.back().rows.push_back(i);
        }
    }
    endResetModel();
}

QString MailListModel::GroupLabel(int rowIndex) const
{
    if (m_nArrangeColumn == kColDate) {
        const QDateTime& dt = m_dates[std::size_t(rowIndex)];
        return dt.isValid() ? QLocale().toString(dt.date(), QLocale::LongFormat) : tr("None");
    }
    const QString label = CellText(m_rows[std::size_t(rowIndex)], m_nArrangeColumn);
    return label.isEmpty() ? tr("None") : label;
}

const MailListModel::Group* MailListModel::GroupOf(const QModelIndex& index) const
{
    if (!index.isValid() || !(index.internalId() & kGroupTag)) return nullptr;
    const std::size_t g = std::size_t(index.internalId() & ~kGroupTag);
    return g < m_groups.size() ? &m_groups[g] : nullptr;
}

QModelIndex MailListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= kMailColumnCount) return {};
    if (!m_bGrouped) {
        if (parent.isValid() || m_groups.empty() || row >= int(m_groups[0].rows.size())) return {};
        return createIndex(row, column, quintptr(0));
    }
    if (!parent.isValid())
        return row < int(m_groups.size()) ? createIndex(row, column, kGroupTag | quintptr(row)) : QModelIndex();
    if (!(parent.internalId() & kGroupTag)) return {};
    // A child's internal id is its group number + 1 (0 means the flat list).
    const std::size_t g = std::size_t(parent.row());
    if (g >= m_groups.size() || row >= int(m_groups[g].rows.size())) return {};
    return createIndex(row, column, quintptr(g + 1));
}

QModelIndex MailListModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || !m_bGrouped || (child.internalId() & kGroupTag)) return {};
    const int g = int(child.internalId()) - 1;
    return createIndex(g, 0, kGroupTag | quintptr(g));
}

int MailListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0) return 0;
    if (!m_bGrouped) return parent.isValid() || m_groups.empty() ? 0 : int(m_groups[0].rows.size());
    if (!parent.isValid()) return int(m_groups.size());
    const Group* g = GroupOf(parent);
    return g ? int(g->rows.size()) : 0;
}

int MailListModel::columnCount(const QModelIndex&) const { return kMailColumnCount; }

const RecoveredOlmHeaderData* MailListModel::Row(const QModelIndex& index) const
{
    if (!index.isValid() || (index.internalId() & kGroupTag)) return nullptr;
    const std::size_t g = m_bGrouped ? std::size_t(index.internalId() - 1) : 0;
    if (g >= m_groups.size() || index.row() >= int(m_groups[g].rows.size())) return nullptr;
    return &m_rows[std::size_t(m_groups[g].rows[std::size_t(index.row())])];
}

QVariant MailListModel::data(const QModelIndex& index, int role) const
{
    if (GroupOf(index)) {
        if (role == Qt::DisplayRole && index.column() == 0) return GroupHeading(index.row());
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    const RecoveredOlmHeaderData* row = Row(index);
    if (!row) return {};
    const int col = index.column();
    QStyle* style = QApplication::style();
    switch (role) {
        case Qt::DisplayRole: return col < kColFrom ? QVariant() : QVariant(CellText(*row, col));
        case Qt::ToolTipRole: return CellText(*row, col);
        case Qt::DecorationRole:
            if (col == kColImportance && (row->priority == 2 || row->priority == 4))
                return style->standardIcon(QStyle::SP_MessageBoxWarning);
            if (col == kColMessageType) return style->standardIcon(QStyle::SP_FileIcon);
            if (col == kColAttachment && (row->attachmentCount > 0 || row->hasAttachments))
                return style->standardIcon(QStyle::SP_FileLinkIcon);
            return {};
        case kRowIndexRole: return int(row - m_rows.data());
        default: return {};
    }
}

QVariant MailListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return section < kColFrom ? QVariant() : QVariant(ColumnTitle(section));
    if (role == Qt::ToolTipRole) return ColumnTitle(section);
    if (role == Qt::DecorationRole && section < kColFrom) {
        QStyle* style = QApplication::style();
        static const QStyle::StandardPixmap kIcons[] = {QStyle::SP_MessageBoxWarning, QStyle::SP_FileIcon,
                                                        QStyle::SP_FileLinkIcon};
        return style->standardIcon(kIcons[section]);
    }
    if (role == Qt::TextAlignmentRole && section < kColFrom) return int(Qt::AlignCenter);
    return {};
}

void MailListModel::RefreshTexts()
{
    // Group headings are in the language and locale of the moment: name them again.
    if (m_bGrouped) {
        for (Group& g : m_groups)
            if (!g.rows.empty()) g.label = GroupLabel(g.rows.front());
        for (int g = 0; g < int(m_groups.size()); ++g) {
            const QModelIndex group = index(g, 0);
            emit dataChanged(group, index(g, kMailColumnCount - 1));
            if (const int n = rowCount(group))
                emit dataChanged(index(0, 0, group), index(n - 1, kMailColumnCount - 1, group));
        }
    }
    emit headerDataChanged(Qt::Horizontal, 0, kMailColumnCount - 1);
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kMailColumnCount - 1));
}

QString MailListModel::GroupHeading(int group) const
{
    if (group < 0 || group >= int(m_groups.size())) return {};
    const Group& g = m_groups[std::size_t(group)];
    return QStringLiteral("%1: %2 (%3)").arg(ColumnTitle(m_nArrangeColumn), g.label).arg(g.rows.size());
}

QModelIndex MailListModel::FirstMailIndex() const
{
    if (!m_bGrouped) return index(0, 0);
    return index(0, 0, index(0, 0));
}

Qt::ItemFlags MailListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace korvale

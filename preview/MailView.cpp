// Mail list view: a tree view over MailListModel with a filter edit above each column.
#include "preview/MailView.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QLocale>
#include <QStyle>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

namespace korvale {

namespace {
constexpr int kColumnWidths[kMailColumnCount] = {40, 40, 40, 160, 160, 210, 120};
}

CMailView::CMailView(QWidget* parent, int displayScale) : QWidget(parent), m_nScale(displayScale)
{
    setObjectName(QStringLiteral("CMailView"));
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("MailList"));
    m_list->setModel(&m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    for (int c = 0; c < kMailColumnCount; ++c) {
        header->resizeSection(c, kColumnWidths[c] * m_nScale / 100);
        if (c < kColFrom) header->setSectionResizeMode(c, QHeaderView::Fixed);
    }
    header->setSectionResizeMode(kColSubject, QHeaderView::Stretch);
    // A click on a header arranges by that column; a second click on the same one reverses the order.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    connect(header, &QHeaderView::sectionClicked, this, &CMailView::OnHeaderClicked);

    m_filterRow = new CFilterRow(m_list, kMailColumnCount, kColFrom, QStringLiteral("Filter"), this);
    connect(m_filterRow, &CFilterRow::filterChanged, this,
            [this](int column, const QString& text) { m_model.SetFilter(column, text); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_list);

    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (const RecoveredOlmHeaderData* row = m_model.Row(current)) emit mailSelected(*row);
            });
    connect(m_list, &QTreeView::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!m_list->indexAt(pos).isValid()) return;  // the menu belongs to the rows, not to empty space
        QMenu* menu = BuildContextMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_list->viewport()->mapToGlobal(pos));
    });
    connect(&m_model, &QAbstractItemModel::modelReset, this, &CMailView::AfterRebuild);
    m_model.Arrange(kColDate);
    Retranslate();
}

void CMailView::AfterRebuild()
{
    QHeaderView* header = m_list->header();
    header->setSortIndicator(m_model.ArrangeColumn(), m_model.Descending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (m_model.Grouped()) {
        // A group heading runs across the whole row, not inside the first (icon) column.
        for (int g = 0; g < m_model.rowCount(); ++g) m_list->setFirstColumnSpanned(g, QModelIndex(), true);
        m_list->expandAll();
    }
    emit shownCountChanged(m_model.VisibleRowCount());
}

void CMailView::OnHeaderClicked(int column)
{
    const bool again = column == m_model.ArrangeColumn();
    m_nCurrentArrange = ArrangeCommandOfColumn(column);
    m_model.Arrange(column, again && !m_model.Descending());
}

void CMailView::FitDateColumn()
{
    // Wide enough for the longest date of the current locale (two-digit day, month and hour), never
    // narrower than the list's own width of the column.
    const QString widest = QLocale().toString(QDateTime(QDate(2024, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    const int text = m_list->fontMetrics().horizontalAdvance(widest + QStringLiteral("  "));
    const int indicator = m_list->style()->pixelMetric(QStyle::PM_HeaderMarkSize) +
                          2 * m_list->style()->pixelMetric(QStyle::PM_HeaderMargin);
    m_list->header()->resizeSection(kColDate, std::max(kColumnWidths[kColDate] * m_nScale / 100, text + indicator));
}

void CMailView::Retranslate()
{
    m_filterRow->SetPrompt(tr("<Search>"));
    m_model.RefreshTexts();
    FitDateColumn();
}

void CMailView::RunArrangeCommand(int command)
{
    if (command == kCmdShowInGroups) {
        SetShowInGroups(!m_model.Grouped());
        emit showInGroupsChanged(m_model.Grouped());
        return;
    }
    const int column = ColumnOfArrangeCommand(command);
    if (column < 0) return;
    m_nCurrentArrange = command;
    m_model.Arrange(column);
}

void CMailView::SetShowInGroups(bool on)
{
    m_list->setRootIsDecorated(on);
    m_model.SetGrouped(on);
}

void CMailView::SelectFirstMailRow()
{
    const QModelIndex first = m_model.FirstMailIndex();
    if (first.isValid()) m_list->setCurrentIndex(first);
}

QMenu* CMailView::BuildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("MailListMenu"));
    for (int column = 0; column < kMailColumnCount; ++column) {
        const int command = ArrangeCommandOfColumn(column);
        QAction* a = menu->addAction(tr("Arrange by %1").arg(MailListModel::ColumnTitle(column)));
        a->setData(command);
        a->setCheckable(true);
        a->setChecked(command == m_nCurrentArrange);
        connect(a, &QAction::triggered, this, [this, command] { RunArrangeCommand(command); });
    }
    menu->addSeparator();
    QAction* group = menu->addAction(tr("Show in Groups"));
    group->setData(int(kCmdShowInGroups));
    group->setCheckable(true);
    group->setChecked(m_model.Grouped());
    connect(group, &QAction::triggered, this, [this] { RunArrangeCommand(kCmdShowInGroups); });
    return menu;
}

}  // namespace korvale

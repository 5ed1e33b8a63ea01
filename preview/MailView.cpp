// Mail list view: a tree view over MailListModel with a filter edit above each column.
#include "preview/MailView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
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
        if (c < kColFrom)
            header->setSectionResizeMode(c, QHeaderView::Fixed);
    }
    header->setSectionResizeMode(kColSubject, QHeaderView::Stretch);

    m_filterRow = new QWidget(this);
    m_filterRow->setObjectName(QStringLiteral("FilterRow"));
    for (int c = 0; c < kMailColumnCount; ++c) {
        auto* edit = new QLineEdit(m_filterRow);
        edit->setObjectName(QStringLiteral("Filter%1").arg(c));
        edit->setClearButtonEnabled(c >= kColFrom);
        connect(edit, &QLineEdit::textChanged, this, [this, c](const QString& text) { m_model.SetFilter(c, text); });
        m_filters.push_back(edit);
    }
    m_filterRow->setFixedHeight(m_filters[0]->sizeHint().height());
    connect(header, &QHeaderView::sectionResized, this, [this] { LayoutFilters(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { LayoutFilters(); });
    connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { LayoutFilters(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_list);

    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (const RecoveredOlmHeaderData* row = m_model.Row(current))
                    emit mailSelected(*row);
            });
    connect(m_list, &QTreeView::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!m_list->indexAt(pos).isValid())
            return;  // the menu belongs to the rows, not to empty space
        QMenu* menu = BuildContextMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_list->viewport()->mapToGlobal(pos));
    });
    m_model.Arrange(kColDate);
    Retranslate();
}

void CMailView::Retranslate()
{
    // The icon columns are too narrow for the prompt; their edits still filter.
    for (int c = kColFrom; c < kMailColumnCount; ++c)
        m_filters[std::size_t(c)]->setPlaceholderText(tr("<Search>"));
    m_model.RefreshTexts();
}

void CMailView::LayoutFilters()
{
    QHeaderView* header = m_list->header();
    const int offset = m_list->viewport()->x() - m_list->x() + m_list->frameWidth();
    for (int c = 0; c < kMailColumnCount; ++c) {
        const int x = header->sectionViewportPosition(c) + offset;
        m_filters[std::size_t(c)]->setGeometry(x, 0, header->sectionSize(c), m_filterRow->height());
    }
}

void CMailView::RunArrangeCommand(int command)
{
    if (command == kCmdShowInGroups) {
        SetShowInGroups(!m_model.Grouped());
        emit showInGroupsChanged(m_model.Grouped());
        return;
    }
    const int column = ColumnOfArrangeCommand(command);
    if (column < 0)
        return;
    m_nCurrentArrange = command;
    m_model.Arrange(column);
    m_list->expandAll();
}

void CMailView::SetShowInGroups(bool on)
{
    m_model.SetGrouped(on);
    m_list->setRootIsDecorated(on);
    m_list->expandAll();
}

void CMailView::SelectFirstMailRow()
{
    const QModelIndex first = m_model.FirstMailIndex();
    if (first.isValid())
        m_list->setCurrentIndex(first);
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

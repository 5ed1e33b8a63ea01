// Task grid with its filter row, and the notes list.
#include "preview/TasksView.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace korvale {

namespace {

constexpr int kTaskColumnWidths[kTaskColumnCount] = {40, 40, 150, 150};

// A note: a yellow sheet with a folded corner, 32 x 32.
QIcon NoteIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygon sheet;
    sheet << QPoint(3, 3) << QPoint(29, 3) << QPoint(29, 21) << QPoint(21, 29) << QPoint(3, 29);
    p.setPen(QColor(0xb8, 0x9b, 0x1c));
    p.setBrush(QColor(0xff, 0xf1, 0x76));
    p.drawPolygon(sheet);
    QPolygon fold;
    fold << QPoint(29, 21) << QPoint(21, 21) << QPoint(21, 29);
    p.setBrush(QColor(0xe8, 0xd4, 0x4d));
    p.drawPolygon(fold);
    p.setPen(QColor(0xb8, 0x9b, 0x1c));
    for (int y = 9; y <= 17; y += 4) p.drawLine(7, y, 24, y);
    return QIcon(pm);
}

}  // namespace

CTasksView::CTasksView(QWidget* parent, int displayScale) : QWidget(parent)
{
    setObjectName(QStringLiteral("CTasksView"));
    m_grid = new QTreeView(this);
    m_grid->setObjectName(QStringLiteral("CTasksReportCtrl"));
    m_grid->setModel(&m_model);
    m_grid->setRootIsDecorated(false);
    m_grid->setUniformRowHeights(true);
    m_grid->setAlternatingRowColors(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* header = m_grid->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    for (int c = 0; c < kTaskColumnCount; ++c) {
        header->resizeSection(c, kTaskColumnWidths[c] * displayScale / 100);
        if (c < kTaskColSubject) header->setSectionResizeMode(c, QHeaderView::Fixed);
    }
    header->setSectionResizeMode(kTaskColSubject, QHeaderView::Stretch);

    m_filterRow = new CFilterRow(m_grid, kTaskColumnCount, kTaskColSubject, QStringLiteral("TaskFilter"), this);
    connect(m_filterRow, &CFilterRow::filterChanged, this,
            [this](int column, const QString& text) { m_model.SetFilter(column, text); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_grid);
    // A click on a row opens the task (a click, not a change of the current row by the keyboard or a refill).
    connect(m_grid, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (const TasksItem* item = m_model.Record(index)) emit taskActivated(item);
    });
    Retranslate();
}

void CTasksView::SetItems(std::vector<const TasksItem*> items) { m_model.SetItems(std::move(items)); }

void CTasksView::Clear() { SetItems({}); }

void CTasksView::SetLocale(const QLocale& locale) { m_model.SetLocale(locale); }

void CTasksView::Retranslate()
{
    m_filterRow->SetPrompt(tr("<Search>"));
    m_model.RefreshHeaders();
}

CNotesListView::CNotesListView(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("CNotesListView"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(32, 32));
    setGridSize(QSize(110, 80));
    setWordWrap(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (const RecoveredNotesData* note = Record(row(item))) emit noteActivated(note);
    });
}

void CNotesListView::SetItems(std::vector<const RecoveredNotesData*> items)
{
    clear();
    m_items = std::move(items);
    static const QIcon icon = NoteIcon();
    for (const RecoveredNotesData* note : m_items) {
        auto* item = new QListWidgetItem(icon, QString::fromStdString(note->title), this);
        item->setToolTip(item->text());
    }
}

void CNotesListView::Clear() { SetItems({}); }

const RecoveredNotesData* CNotesListView::Record(int row) const
{
    return row >= 0 && row < int(m_items.size()) ? m_items[std::size_t(row)] : nullptr;
}

}  // namespace korvale

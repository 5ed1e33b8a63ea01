// Filter row: edits laid over the columns of a tree view's header, following its resizes and scrolling.
#include "preview/FilterRow.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeView>

namespace korvale {

CFilterRow::CFilterRow(QTreeView* list, int columns, int firstPrompted, const QString& editNamePrefix, QWidget* parent)
    : QWidget(parent), m_list(list), m_nFirstPrompted(firstPrompted)
{
    setObjectName(QStringLiteral("FilterRow"));
    for (int c = 0; c < columns; ++c) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(editNamePrefix + QString::number(c));
        edit->setClearButtonEnabled(c >= firstPrompted);
        connect(edit, &QLineEdit::textChanged, this, [this, c](const QString& text) { emit filterChanged(c, text); });
        m_edits.push_back(edit);
    }
    setFixedHeight(m_edits.front()->sizeHint().height());
    QHeaderView* header = list->header();
    connect(header, &QHeaderView::sectionResized, this, [this] { LayoutEdits(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { LayoutEdits(); });
    connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { LayoutEdits(); });
}

void CFilterRow::SetPrompt(const QString& prompt)
{
    for (std::size_t c = std::size_t(m_nFirstPrompted); c < m_edits.size(); ++c) m_edits[c]->setPlaceholderText(prompt);
}

void CFilterRow::LayoutEdits()
{
    QHeaderView* header = m_list->header();
    const int offset = m_list->viewport()->x() - m_list->x() + m_list->frameWidth();
    for (std::size_t c = 0; c < m_edits.size(); ++c) {
        const int x = header->sectionViewportPosition(int(c)) + offset;
        m_edits[c]->setGeometry(x, 0, header->sectionSize(int(c)), height());
    }
}

}  // namespace korvale

// CFilterRow: the "<Search>" row above a list, one edit per column kept over the column it filters.
#pragma once

#include <QWidget>
#include <vector>

class QLineEdit;
class QTreeView;

namespace korvale {

class CFilterRow : public QWidget {
    Q_OBJECT
public:
    // `firstPrompted`: the first column whose edit shows the prompt and a clear button (narrow icon
    // columns have room for neither; their edits still filter).
    CFilterRow(QTreeView* list, int columns, int firstPrompted, const QString& editNamePrefix, QWidget* parent);
    QLineEdit* Edit(int column) const { return m_edits[std::size_t(column)]; }
    void SetPrompt(const QString& prompt);

signals:
    void filterChanged(int column, const QString& text);

private:
    void LayoutEdits();

    QTreeView* m_list = nullptr;
    std::vector<QLineEdit*> m_edits;
    int m_nFirstPrompted = 0;
};

}  // namespace korvale

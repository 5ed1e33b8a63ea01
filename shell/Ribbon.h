// A small ribbon: an application button with its menu, category tabs of panels of large tool buttons,
// and caption-bar menu buttons at the right.
#pragma once

#include <QWidget>
#include <vector>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace korvale {

class RibbonPanel : public QWidget {
    Q_OBJECT
public:
    explicit RibbonPanel(QWidget* parent);
    QToolButton* AddAction(QAction* action);
    // A button without a command of its own that opens `menu`.
    QToolButton* AddMenuButton(QMenu* menu);
    void SetTitle(const QString& title);

private:
    QHBoxLayout* m_buttons = nullptr;
    QLabel* m_title = nullptr;
};

class RibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit RibbonBar(QWidget* parent);

    QToolButton* ApplicationButton() const { return m_appButton; }
    int AddCategory();
    RibbonPanel* AddPanel(int category);
    QToolButton* AddCaptionMenu(QMenu* menu);

    void SetCategoryTitle(int category, const QString& title);
    QString CategoryTitle(int category) const;
    int CategoryCount() const;
    void SelectCategory(int category);
    int CurrentCategory() const;

signals:
    void categoryChanged(int category);

private:
    QToolButton* m_appButton = nullptr;
    QTabBar* m_tabs = nullptr;
    QHBoxLayout* m_captionButtons = nullptr;
    QStackedWidget* m_pages = nullptr;
};

}  // namespace korvale

// Ribbon widget: tabs select a page of panels; a panel is a row of large buttons over its title.
#include "shell/Ribbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvale {

RibbonPanel::RibbonPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RibbonPanel"));
    setAttribute(Qt::WA_StyledBackground);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("PanelTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    layout->addLayout(m_buttons, 1);
    layout->addWidget(m_title);
}

static QToolButton* LargeButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    b->setMinimumWidth(64);
    return b;
}

QToolButton* RibbonPanel::AddAction(QAction* action)
{
    QToolButton* b = LargeButton(this);
    b->setDefaultAction(action);
    m_buttons->addWidget(b);
    return b;
}

QToolButton* RibbonPanel::AddMenuButton(QMenu* menu)
{
    QToolButton* b = LargeButton(this);
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    m_buttons->addWidget(b);
    return b;
}

void RibbonPanel::SetTitle(const QString& title) { m_title->setText(title); }

RibbonBar::RibbonBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RibbonBar"));
    setAttribute(Qt::WA_StyledBackground);
    m_appButton = new QToolButton(this);
    m_appButton->setObjectName(QStringLiteral("ApplicationButton"));
    m_appButton->setPopupMode(QToolButton::InstantPopup);
    m_tabs = new QTabBar(this);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_pages = new QStackedWidget(this);
    m_captionButtons = new QHBoxLayout;
    m_captionButtons->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(m_appButton);
    top->addWidget(m_tabs);
    top->addStretch(1);
    top->addLayout(m_captionButtons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_pages);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        emit categoryChanged(index);
    });
}

int RibbonBar::AddCategory()
{
    auto* page = new QWidget(m_pages);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(6);
    row->addStretch(1);
    m_pages->addWidget(page);
    return m_tabs->addTab(QString());
}

RibbonPanel* RibbonBar::AddPanel(int category)
{
    QWidget* page = m_pages->widget(category);
    auto* row = static_cast<QHBoxLayout*>(page->layout());
    auto* panel = new RibbonPanel(page);
    row->insertWidget(row->count() - 1, panel);  // before the closing stretch
    return panel;
}

QToolButton* RibbonBar::AddCaptionMenu(QMenu* menu)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("CaptionButton"));
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    m_captionButtons->addWidget(b);
    return b;
}

void RibbonBar::SetCategoryTitle(int category, const QString& title) { m_tabs->setTabText(category, title); }

QString RibbonBar::CategoryTitle(int category) const { return m_tabs->tabText(category); }

int RibbonBar::CategoryCount() const { return m_tabs->count(); }

void RibbonBar::SelectCategory(int category) { m_tabs->setCurrentIndex(category); }

int RibbonBar::CurrentCategory() const { return m_tabs->currentIndex(); }

}  // namespace korvale

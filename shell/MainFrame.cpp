// Main window: ribbon, navigation pane, view area and status bar, the command table with its enable
// rules, and the controller logic that starts jobs and shows their outcomes.
#include "shell/MainFrame.h"

#include "app/DesktopOpen.h"
#include "app/MessageDlg.h"
#include "app/Registry.h"
#include "app/Startup.h"
#include "app/Theme.h"
#include "archive/OlmArchiveReader.h"
#include "base/WorkFolder.h"
#include "log/core/LogReport.h"
#include "log/dialog/LogReportDlg.h"
#include "preview/FolderTreeModel.h"
#include "preview/MailView.h"
#include "preview/ReadingPane.h"
#include "search/StartRecoveryDlg.h"
#include "shell/ExitReport.h"
#include "shell/ProgressDlg.h"
#include "shell/RecentFiles.h"
#include "shell/Ribbon.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QMenu>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <cstdlib>

namespace korvale {

namespace {

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

QString WorkspaceFile()
{
    return CRegistry::FileForKey(
        QStringLiteral("Software\\Korvale Data Recovery\\BCGP AppWizard-Generated Applications"));
}

// Empties the reading pane's folder: removed with what it holds, then made again as a private folder (0700, owner
// checked), like every folder of the private working folder.
bool RecreatePreviewFolder(const QString& folder)
{
    if (folder.isEmpty()) return false;
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively()) return false;
    return PrivateFolder(kPreviewFolderName).HasValue();
}

}  // namespace

CMainFrame::CMainFrame(const AppSettings& settings, LanguageSwitcher* languages, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_languages(languages)
{
    setObjectName(QStringLiteral("CMainFrame"));
    m_state.m_strPreviewFolder = PreviewFolder();
    CreateCommands();
    CreateRibbon();
    CreateNavigationPane();
    CreateViewArea();
    m_statusTotal = new QLabel(this);
    m_statusTotal->setObjectName(QStringLiteral("StatusTotal"));
    m_statusCount = new QLabel(this);
    m_statusCount->setObjectName(QStringLiteral("StatusCount"));
    statusBar()->addWidget(m_statusTotal, 1);
    statusBar()->addPermanentWidget(m_statusCount);

    connect(&m_runner, &JobRunner::finished, this, &CMainFrame::OnJobFinished);
    QtJobEvents& ev = m_runner.Events();
    connect(&ev, &QtJobEvents::scanOutcome, this, [this](int outcome) { m_nScanOutcome = outcome; });
    connect(&ev, &QtJobEvents::mailRows, this, [this](const std::vector<RecoveredOlmHeaderData>& rows) {
        m_pendingRows.insert(m_pendingRows.end(), rows.begin(), rows.end());
    });
    connect(&ev, &QtJobEvents::selectFirstNode, this, [this] { m_bSelectFirstNodePending = true; });
    connect(&ev, &QtJobEvents::selectFirstMailRow, this, [this] { m_bSelectFirstRowPending = true; });
    connect(&ev, &QtJobEvents::itemCountText, this, [this](int count) {
        m_statusTotal->setText(tr("Total Items:") + QLatin1Char(' ') + QString::number(count));
    });
    connect(&ev, &QtJobEvents::itemCount, this, &CMainFrame::SetItemCount);
    connect(&ev, &QtJobEvents::itemsCleared, this, [this] { SetItemCount(0); });

    InitSaving();
    m_nTheme = StartupTheme(m_settings.m_nAppTheme);
    m_nLookCommand = m_nTheme == kThemeWhite ? kCmdThemeWhite : kCmdThemeColourful;
    m_mailView->SetShowInGroups(m_settings.m_nShowInGroup != 0);
    RetranslateUi();
    RestoreWorkspace();
    UpdateCommandStates();
    SetItemCount(0);
}

CMainFrame::~CMainFrame()
{
    // A job still running uses m_state; make it stop at its next check before the runner waits for it.
    m_state.m_bStop = true;
}

// ---------------------------------------------------------------- commands

QAction* CMainFrame::CommandAction(int command) const
{
    auto it = m_commands.find(command);
    return it == m_commands.end() ? nullptr : it->second;
}

void CMainFrame::CreateCommands()
{
    QStyle* s = style();
    auto add = [this](int command, const QIcon& icon, std::function<void()> handler) {
        auto* a = new QAction(icon, QString(), this);
        a->setData(command);
        a->setObjectName(QStringLiteral("Command%1").arg(command));
        if (handler) connect(a, &QAction::triggered, this, std::move(handler));
        m_commands[command] = a;
        return a;
    };
    add(kCmdSelectOlm, s->standardIcon(QStyle::SP_DialogOpenButton), [this] { OnSelectOlmMailbox(); });
    add(kCmdSave, s->standardIcon(QStyle::SP_DialogSaveButton), [this] { OnSaveCommand(); });
    add(kCmdExit, s->standardIcon(QStyle::SP_DialogCloseButton), [this] { close(); });
    add(kCmdSwitchReadingPane, s->standardIcon(QStyle::SP_TitleBarNormalButton), [this] { OnSwitchReadingPane(); });
    add(kCmdLogReport, s->standardIcon(QStyle::SP_FileDialogDetailedView), [this] { OnLogReport(); });
    add(kCmdUpdateWizard, s->standardIcon(QStyle::SP_BrowserReload), [this] { OnUpdateWizard(); });
    add(kCmdHelpTopics, s->standardIcon(QStyle::SP_DialogHelpButton), [this] { OnHelp(); });
    add(kCmdKnowledgebase, s->standardIcon(QStyle::SP_FileDialogInfoView),
        [this] { OpenConfiguredPage(m_settings.m_strKnowledgeBaseLink, tr("Knowledgebase")); });
    add(kCmdSupport, s->standardIcon(QStyle::SP_MessageBoxQuestion),
        [this] { OpenConfiguredPage(m_settings.m_strSupportLink, tr("Support")); });
    add(kCmdAbout, s->standardIcon(QStyle::SP_MessageBoxInformation), [this] { OnAbout(); });
    // The calendar commands: the planner's modes, "Today" and "Go to Date" (MainFrameViews.cpp).
    for (int c : {kCmdDay, kCmdWorkWeek, kCmdWeek, kCmdMonth, kCmdToday, kCmdGoToDate})
        add(c, s->standardIcon(QStyle::SP_FileDialogListView), [this, c] { OnCalendarCommand(c); });

    m_themeGroup = new QActionGroup(this);
    for (int c : {kCmdThemeColourful, kCmdThemeDarkGray, kCmdThemeWhite}) {
        QAction* a = add(c, QIcon(), [this, c] { SetTheme(c); });
        a->setCheckable(true);
        m_themeGroup->addAction(a);
    }
    m_languageGroup = new QActionGroup(this);
    for (int c = kCmdLanguageFirst; c <= kCmdLanguageLast; ++c) {
        QAction* a = add(c, QIcon(), [this, c] { SetLanguage(c - kCmdLanguageFirst); });
        a->setCheckable(true);
        m_languageGroup->addAction(a);
    }
}

void CMainFrame::UpdateCommandStates()
{
    const bool idle = !m_runner.IsRunning();
    CommandAction(kCmdSave)->setEnabled(idle && m_state.m_bSaveEnabled);
    CommandAction(kCmdSwitchReadingPane)->setEnabled(m_bSwitchReadingPaneEnabled);
    CommandAction(kCmdLogReport)->setEnabled(m_bLogReportEnabled);
    CommandAction(kCmdUpdateWizard)->setEnabled(m_bUpdateWizardEnabled);
    CommandAction(kCmdSelectOlm)->setEnabled(idle);
    UpdateCalendarCommands(idle);
    CommandAction(kCmdLanguageFirst + Language())->setChecked(true);
    CommandAction(m_nLookCommand)->setChecked(true);
}

void CMainFrame::RunCommand(int command)
{
    if (QAction* a = CommandAction(command); a && a->isEnabled()) a->trigger();
}

// ---------------------------------------------------------------- layout

void CMainFrame::CreateRibbon()
{
    m_ribbon = new RibbonBar(this);
    m_appMenu = new QMenu(this);
    m_appMenu->setObjectName(QStringLiteral("MainMenu"));
    m_appMenu->addAction(CommandAction(kCmdSelectOlm));
    m_appMenu->addAction(CommandAction(kCmdSave));
    m_recentSeparator = m_appMenu->addSeparator();
    m_appMenu->addAction(CommandAction(kCmdExit));
    m_ribbon->ApplicationButton()->setMenu(m_appMenu);
    connect(m_appMenu, &QMenu::aboutToShow, this, &CMainFrame::FillRecentFilesMenu);

    const int home = m_ribbon->AddCategory();
    RibbonPanel* p = m_ribbon->AddPanel(home);
    p->AddAction(CommandAction(kCmdSelectOlm));
    p->AddAction(CommandAction(kCmdSave));
    m_panels.push_back(p);

    const int view = m_ribbon->AddCategory();
    p = m_ribbon->AddPanel(view);
    p->AddAction(CommandAction(kCmdSwitchReadingPane));
    p->AddAction(CommandAction(kCmdLogReport));
    m_panels.push_back(p);

    const int tools = m_ribbon->AddCategory();
    p = m_ribbon->AddPanel(tools);
    p->AddAction(CommandAction(kCmdUpdateWizard));
    m_panels.push_back(p);

    const int calendar = m_ribbon->AddCategory();
    p = m_ribbon->AddPanel(calendar);
    for (int c : {kCmdDay, kCmdWorkWeek, kCmdWeek, kCmdMonth}) p->AddAction(CommandAction(c));
    m_goToMenu = new QMenu(this);
    m_goToMenu->addAction(CommandAction(kCmdToday));
    m_goToMenu->addAction(CommandAction(kCmdGoToDate));
    m_goToButton = p->AddMenuButton(m_goToMenu);
    m_goToButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_panels.push_back(p);

    const int help = m_ribbon->AddCategory();
    p = m_ribbon->AddPanel(help);
    for (int c : {kCmdHelpTopics, kCmdKnowledgebase, kCmdSupport, kCmdAbout}) p->AddAction(CommandAction(c));
    m_panels.push_back(p);

    m_languageMenu = new QMenu(this);
    for (int c = kCmdLanguageFirst; c <= kCmdLanguageLast; ++c) m_languageMenu->addAction(CommandAction(c));
    m_languageButton = m_ribbon->AddCaptionMenu(m_languageMenu);
    m_styleMenu = new QMenu(this);
    for (int c : {kCmdThemeColourful, kCmdThemeDarkGray, kCmdThemeWhite}) m_styleMenu->addAction(CommandAction(c));
    m_styleButton = m_ribbon->AddCaptionMenu(m_styleMenu);

    setMenuWidget(m_ribbon);
}

void CMainFrame::CreateNavigationPane()
{
    m_navigation = new QDockWidget(this);
    m_navigation->setObjectName(QStringLiteral("NavigationPane"));
    m_navigation->setFeatures(QDockWidget::DockWidgetMovable);
    auto* body = new QWidget(m_navigation);
    body->setObjectName(QStringLiteral("NavigationPane"));
    m_navPages = new QStackedWidget(body);
    m_treeModel = new FolderTreeModel(this);
    m_tree = new CLeftTreeCtrl(m_navPages);
    m_tree->setModel(m_treeModel);
    m_navPages->addWidget(m_tree);
    CreateNavigationPages();
    m_navButtons = new QButtonGroup(this);
    m_navButtons->setExclusive(true);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_navPages, 1);
    static const QStyle::StandardPixmap kIcons[] = {QStyle::SP_DirIcon, QStyle::SP_FileDialogDetailedView,
                                                    QStyle::SP_DirHomeIcon, QStyle::SP_DialogApplyButton,
                                                    QStyle::SP_FileIcon};
    for (int page = 0; page < kNavPageCount; ++page) {
        auto* b = new QToolButton(body);
        b->setObjectName(QStringLiteral("NavigationButton%1").arg(page));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIcon(style()->standardIcon(kIcons[page]));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_navButtons->addButton(b, page);
        layout->addWidget(b);
    }
    m_navButtons->button(kNavMail)->setChecked(true);
    connect(m_navButtons, &QButtonGroup::idClicked, this, &CMainFrame::SelectNavigationPage);
    m_navigation->setWidget(body);
    m_navigation->setMinimumWidth(240);
    addDockWidget(Qt::LeftDockWidgetArea, m_navigation);

    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnTreeSelectionChanged(current); });
}

void CMainFrame::CreateViewArea()
{
    const int scale = m_settings.m_nDisplayScale;
    m_viewArea = new QStackedWidget(this);
    m_viewArea->setObjectName(QStringLiteral("ViewArea"));
    m_startList = new CMailView(m_viewArea, scale);
    m_startList->setObjectName(QStringLiteral("CScanListFormView"));
    m_viewArea->addWidget(m_startList);

    m_mailSplitter = new QSplitter(Qt::Vertical, m_viewArea);
    m_mailView = new CMailView(m_mailSplitter, scale);
    m_readingPane = new CReadingPaneFormView(m_mailSplitter);
    m_readingPane->SetPreviewFolder(ToQ(PrivateRoot()));
    m_mailSplitter->addWidget(m_mailView);
    m_mailSplitter->addWidget(m_readingPane);
    // The reading pane takes a third of the height when the window is created.
    m_mailSplitter->setStretchFactor(0, 2);
    m_mailSplitter->setStretchFactor(1, 1);
    m_mailSplitter->setSizes({400, 200});
    m_viewArea->addWidget(m_mailSplitter);
    CreateKindViews();
    setCentralWidget(m_viewArea);

    // The status bar counts the mails the list shows, so it follows the "<Search>" filters.
    connect(m_mailView, &CMailView::shownCountChanged, this, [this](int count) {
        if (m_nCurrentView == kViewMail || m_nCurrentView == kViewReadingPane) SetItemCount(count);
    });
    connect(m_mailView, &CMailView::mailSelected, this,
            [this](const RecoveredOlmHeaderData& row) { StartReadingPane(row); });
    connect(m_mailView, &CMailView::showInGroupsChanged, this, [this](bool on) {
        m_settings.m_nShowInGroup = on ? 1 : 0;
        WriteConfigDword(QStringLiteral("ShowInGroup"), on ? 1 : 0);
    });
    ShowView(kViewStart);
}

void CMainFrame::ShowView(int view)
{
    m_nCurrentView = view;
    switch (view) {
        case kViewStart: m_viewArea->setCurrentWidget(m_startList); break;
        case kViewMail:
        case kViewReadingPane: m_viewArea->setCurrentWidget(m_mailSplitter); break;
        default:
            if (view >= kViewCalendar && view <= kViewNotes)
                m_viewArea->setCurrentWidget(m_kindViews[std::size_t(view - kViewCalendar)]);
            break;
    }
}

int CMainFrame::NavigationPage() const { return m_navPages->currentIndex(); }

void CMainFrame::SelectNavigationPage(int page)
{
    if (page < 0 || page >= kNavPageCount) return;
    m_navPages->setCurrentIndex(page);
    m_navButtons->button(page)->setChecked(true);
    m_navigation->setWindowTitle(m_navButtons->button(page)->text());
}

void CMainFrame::RetranslateUi()
{
    setWindowTitle(tr("Korvale Converter for OLM"));
    const std::pair<int, const char*> texts[] = {
        {kCmdSelectOlm, QT_TR_NOOP("Select OLM Mailbox")},
        {kCmdSave, QT_TR_NOOP("Save Converted Mailbox")},
        {kCmdExit, QT_TR_NOOP("Exit")},
        {kCmdSwitchReadingPane, QT_TR_NOOP("Switch Reading Pane")},
        {kCmdLogReport, QT_TR_NOOP("Log Report")},
        {kCmdUpdateWizard, QT_TR_NOOP("Update Wizard")},
        {kCmdHelpTopics, QT_TR_NOOP("Help Topics")},
        {kCmdKnowledgebase, QT_TR_NOOP("Knowledgebase")},
        {kCmdSupport, QT_TR_NOOP("Support")},
        {kCmdAbout, QT_TR_NOOP("About")},
        {kCmdDay, QT_TR_NOOP("Day")},
        {kCmdWorkWeek, QT_TR_NOOP("Work Week")},
        {kCmdWeek, QT_TR_NOOP("Week")},
        {kCmdMonth, QT_TR_NOOP("Month")},
        {kCmdToday, QT_TR_NOOP("Today")},
        {kCmdGoToDate, QT_TR_NOOP("Go to Date")},
        {kCmdThemeColourful, QT_TR_NOOP("Office 2016 Colorful")},
        {kCmdThemeDarkGray, QT_TR_NOOP("Office 2016 Dark Gray")},
        {kCmdThemeWhite, QT_TR_NOOP("Office 2016 White")},
    };
    for (const auto& [command, text] : texts) CommandAction(command)->setText(tr(text));
    // Each language is named in its own language, so a user stuck in one they cannot read finds theirs.
    for (int language = kEnglish; language < kLanguageCount; ++language)
        CommandAction(kCmdLanguageFirst + language)->setText(LanguageSwitcher::NativeName(language));
    CommandAction(kCmdSelectOlm)->setToolTip(tr("Select OLM Mailbox"));
    CommandAction(kCmdLogReport)->setToolTip(tr("View Log Report"));
    CommandAction(kCmdHelpTopics)->setToolTip(tr("View Help Topics"));
    CommandAction(kCmdSupport)->setToolTip(tr("View Support Section"));
    CommandAction(kCmdKnowledgebase)->setToolTip(tr("View Knowledgebase Section"));

    m_ribbon->ApplicationButton()->setText(tr("Main Menu"));
    const char* categories[] = {QT_TR_NOOP("Home"), QT_TR_NOOP("View"), QT_TR_NOOP("Tools"), QT_TR_NOOP("Calendar"),
                                QT_TR_NOOP("Help")};
    for (int c = 0; c < 5; ++c) {
        m_ribbon->SetCategoryTitle(c, tr(categories[c]));
        m_panels[std::size_t(c)]->SetTitle(tr(categories[c]));
    }
    m_goToButton->setText(tr("GoTo"));
    m_languageButton->setText(tr("Language"));
    m_languageButton->setToolTip(tr("Change Language"));
    m_styleButton->setText(tr("Style"));

    const char* pages[] = {QT_TR_NOOP("Mail"), QT_TR_NOOP("Calendar"), QT_TR_NOOP("Contacts"), QT_TR_NOOP("Tasks"),
                           QT_TR_NOOP("Notes")};
    for (int page = 0; page < kNavPageCount; ++page) m_navButtons->button(page)->setText(tr(pages[page]));
    m_navigation->setWindowTitle(m_navButtons->button(NavigationPage())->text());
    RetranslateKindViews();

    m_mailView->Retranslate();
    m_startList->Retranslate();
    m_readingPane->Retranslate();
    SetItemCount(m_nItemCountShown);
    if (!m_statusTotal->text().isEmpty())
        m_statusTotal->setText(tr("Total Items:") + QLatin1Char(' ') + QString::number(m_state.m_nItemCount));
}

void CMainFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_ribbon) RetranslateUi();
    QMainWindow::changeEvent(event);
}

int CMainFrame::Language() const { return m_languages ? m_languages->Current() : m_settings.m_nLanguage; }

void CMainFrame::SetLanguage(int language)
{
    language = ClampLanguage(language);
    if (m_languages) m_languages->Apply(language);
    m_settings.m_nLanguage = Language();
    RetranslateUi();
    UpdateCommandStates();
    WriteConfigDword(QStringLiteral("LanguageType"), quint32(language));
}

void CMainFrame::SetTheme(int command)
{
    m_nLookCommand = command;
    m_nTheme = ThemeOfCommand(command);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) ApplyTheme(*app, m_nTheme);
    QSettings workspace(WorkspaceFile(), QSettings::IniFormat);
    workspace.setValue(QStringLiteral("Settings/ApplicationLook"), command);
    UpdateCommandStates();
}

void CMainFrame::RestoreWorkspace()
{
    QSettings workspace(WorkspaceFile(), QSettings::IniFormat);
    restoreGeometry(workspace.value(QStringLiteral("Settings/Geometry")).toByteArray());
    restoreState(workspace.value(QStringLiteral("Settings/WindowState")).toByteArray());
}

void CMainFrame::SaveWorkspace()
{
    QSettings workspace(WorkspaceFile(), QSettings::IniFormat);
    workspace.setValue(QStringLiteral("Settings/Geometry"), saveGeometry());
    workspace.setValue(QStringLiteral("Settings/WindowState"), saveState());
}

QString CMainFrame::StatusCountText() const { return m_statusCount->text(); }

void CMainFrame::SetItemCount(int count)
{
    m_nItemCountShown = count;
    m_statusCount->setText(count >= 1 ? tr("ITEMS: %1").arg(count) : tr("ITEMS: 0"));
}

bool CMainFrame::ReadingPaneBelow() const { return m_mailSplitter->orientation() == Qt::Vertical; }

// ---------------------------------------------------------------- opening a file

QString CMainFrame::HandOffPath()
{
    return CRegistry::ConfigFolder() + QStringLiteral("/Korvale Data Recovery/Setting.xml");
}

void CMainFrame::OnSelectOlmMailbox()
{
    if (m_runner.IsRunning()) return;
    // A restart left the archive to scan again in the hand-off file.
    const QString handedOff = TakeHandOffFile(HandOffPath());
    if (!handedOff.isEmpty()) {
        OpenOlmFile(handedOff);
        return;
    }
    CStartRecoveryDlg dlg(this, m_state.m_bScanFinished && m_state.m_bTreeHasFolders);
    if (dlg.exec() != QDialog::Accepted || dlg.OlmPath().isEmpty()) return;
    m_strHandOffText = dlg.HandOffText();
    OpenOlmFile(dlg.OlmPath());
}

// ---------------------------------------------------------------- recent files

QStringList CMainFrame::RecentFiles() const { return CRecentFileList(WorkspaceFile()).Files(); }

void CMainFrame::FillRecentFilesMenu()
{
    for (QAction* a : m_recentActions) delete a;
    m_recentActions.clear();
    const QStringList files = RecentFiles();
    QAction* before = m_appMenu->actions().value(m_appMenu->actions().indexOf(m_recentSeparator) + 1);
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)), m_appMenu);
        a->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        a->setEnabled(!m_runner.IsRunning());
        connect(a, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
        m_appMenu->insertAction(before, a);
        m_recentActions.push_back(a);
    }
    if (!files.isEmpty()) m_recentActions.push_back(m_appMenu->insertSeparator(before));
}

void CMainFrame::OpenRecentFile(const QString& path)
{
    if (m_runner.IsRunning()) return;
    if (!QFileInfo::exists(path)) {
        CRecentFileList(WorkspaceFile()).Remove(path);
        ShowMessage(this, tr("Select OLM Mailbox"),
                    tr("The file no longer exists:\n\n%1").arg(QDir::toNativeSeparators(path)), kIconWarning, true);
        return;
    }
    OpenOlmFile(path);
}

void CMainFrame::OpenOlmFile(const QString& path)
{
    if (m_runner.IsRunning()) return;
    CRecentFileList(WorkspaceFile()).Add(path);
    ClearMailboxView();
    m_state.ReleaseScanResults();
    m_state.m_strOlmPath = path.toStdString();
    ShowView(kViewStart);
    SelectNavigationPage(kNavMail);
    StartScan();
}

void CMainFrame::ClearMailboxView()
{
    m_treeModel->SetTree(nullptr);
    m_startList->Model().Clear();
    m_mailView->Model().Clear();
    m_readingPane->Clear();
    ClearKindViews();
    for (QTreeWidget* list : m_navLists) list->clear();
    m_pendingRows.clear();
    SetItemCount(0);
    m_statusTotal->clear();
}

// ---------------------------------------------------------------- jobs

void CMainFrame::StartJob(int mode, int progressLayout, std::function<void(JobEvents&)> job)
{
    auto* dlg = new CProgressControlDlg(this, m_state.m_bStop, CProgressControlDlg::Layout(progressLayout));
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    QtJobEvents& ev = m_runner.Events();
    connect(&ev, &QtJobEvents::newPhase, dlg, &CProgressControlDlg::OnNewPhase);
    connect(&ev, &QtJobEvents::steps, dlg, &CProgressControlDlg::OnSteps);
    connect(&ev, &QtJobEvents::itemLoading, dlg, &CProgressControlDlg::OnItemLoading);
    m_progress = dlg;
    m_nScanOutcome = -1;
    m_bSelectFirstNodePending = false;
    m_bSelectFirstRowPending = false;
    if (!m_runner.Start(mode, std::move(job))) {
        delete dlg;
        return;
    }
    UpdateCommandStates();
    // Application-modal without a nested event loop: the user cannot start anything else, and the
    // window keeps painting while the worker runs.
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->show();
}

void CMainFrame::StartScan()
{
    if (m_runner.IsRunning() || m_state.m_strOlmPath.empty()) return;
    m_mailView->Model().Clear();
    m_state.m_bSaveEnabled = false;
    // The worker builds the tree; the view lets go of it until the scan has ended.
    m_treeModel->SetTree(nullptr);
    m_frameState = FrameState::Scanning;
    MainFrameState* state = &m_state;
    StartJob(kJobScan, CProgressControlDlg::kFull, [state](JobEvents& events) { RunScanJob(*state, events); });
}

void CMainFrame::StartFolderLoad(NodeId node)
{
    FolderTree& tree = m_state.m_tree;
    if (m_runner.IsRunning() || !tree.Contains(node)) return;
    const FolderTreeNode& n = tree.Node(node);
    if (n.folderKey.empty()) return;  // nothing to load behind this node
    m_state.m_hSelectedNode = node;
    m_state.m_strCurrentFolderPath = n.folderKey;
    m_state.m_nCurrentFolderKind = n.kind;
    m_state.m_strCurrentFolderName = n.text;
    m_bSwitchReadingPaneEnabled = true;
    m_pendingRows.clear();
    m_mailView->Model().Clear();
    m_readingPane->Clear();
    m_frameState = FrameState::LoadingItems;
    MainFrameState* state = &m_state;
    StartJob(kJobFolderLoad, CProgressControlDlg::kCompact,
             [state, node](JobEvents& events) { RunFolderLoadJob(*state, events, node); });
}

void CMainFrame::StartReadingPane(const RecoveredOlmHeaderData& row)
{
    if (m_runner.IsRunning() || m_bSelectingProgrammatically) return;
    if (m_state.m_listFolderItems.empty()) return;  // no folder item lists: nothing to read from
    const QString folder = ToQ(m_state.m_strPreviewFolder);
    m_readingPane->Clear();
    if (!RecreatePreviewFolder(folder)) return;
    auto result = std::make_shared<ReadingPaneResult>();
    m_previewResult = result;
    MainFrameState* state = &m_state;
    const RecoveredOlmHeaderData copy = row;
    StartJob(kJobReadingPane, CProgressControlDlg::kItemLoading,
             [state, result, copy](JobEvents& events) { *result = RunReadingPaneJob(*state, events, copy); });
}

void CMainFrame::OnJobFinished(int mode)
{
    if (m_progress) {
        // Closes a Stop confirmation that is still open; the dialog goes once its event loop is left.
        m_progress->JobEnded();
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    switch (mode) {
        case kJobScan: OnScanFinished(); break;
        case kJobFolderLoad: OnFolderLoadFinished(); break;
        case kJobItemPreview: OnItemPreviewFinished(); break;
        case kJobSave: OnSaveFinished(); break;
        case kJobReadingPane:
            if (m_previewResult && m_previewResult->loaded) {
                const ReadingPaneResult& r = *m_previewResult;
                MailPreview mail;
                mail.subject = ToQ(r.subject);
                mail.from = ToQ(r.from);
                mail.to = ToQ(r.to);
                mail.body = ToQ(r.body);
                mail.isHtml = r.isHtml;
                for (const auto& n : r.attachmentNames) mail.attachmentNames << ToQ(n);
                for (const auto& p : r.attachmentPaths) mail.attachmentPaths << ToQ(p);
                for (const auto& [id, path] : r.inlineParts) mail.inlineParts.insert(ToQ(id), ToQ(path));
                m_readingPane->ShowMail(mail);
            }
            m_previewResult.reset();
            m_frameState = FrameState::MailboxShown;
            break;
        default: break;
    }
    m_state.m_bStop = false;
    UpdateCommandStates();
    // A notice held back while a follow-up job ran is shown once everything is idle.
    if (!m_runner.IsRunning() && !m_pendingNoticeText.isEmpty()) {
        const QString caption = m_pendingNoticeCaption, text = m_pendingNoticeText;
        m_pendingNoticeCaption.clear();
        m_pendingNoticeText.clear();
        emit jobFinished(mode);
        ShowNotice(caption, text);
        return;
    }
    emit jobFinished(mode);
}

void CMainFrame::ShowNotice(const QString& caption, const QString& text)
{
    if (m_runner.IsRunning()) {
        m_pendingNoticeCaption = caption;
        m_pendingNoticeText = text;
        return;
    }
    ShowMessage(this, caption, text, kIconNotice, true);
}

void CMainFrame::OnScanFinished()
{
    m_treeModel->SetTree(&m_state.m_tree);
    m_startList->Model().Clear();
    m_bLogReportEnabled = true;
    m_state.m_bSaveEnabled = m_state.m_bTreeHasFolders;
    // The mailbox is shown with every node expanded.
    m_tree->expandAll();
    FillNavigationLists();  // 1540

    const int outcome = m_nScanOutcome >= 0         ? m_nScanOutcome
                        : m_state.m_bTreeHasFolders ? int(ScanOutcome::MailboxFound)
                                                    : int(ScanOutcome::NothingFound);
    switch (ScanOutcome(outcome)) {
        case ScanOutcome::Aborted:
            m_frameState = FrameState::NothingFound;
            m_state.m_strSaveState = "SaveAborted";
            AddLogRow("", "", "", "");
            ShowNotice(tr("Stop Process"), tr("Process aborted by the user."));
            break;
        case ScanOutcome::MailboxFound:
            m_frameState = FrameState::MailboxShown;
            if (m_state.m_hStartNode == kNoNode || !m_state.m_tree.Contains(m_state.m_hStartNode)) {
                SelectFirstNodeBelowRoot();  // 1043, without a notice
                break;
            }
            SelectTreeNode(m_state.m_hStartNode);
            m_state.m_strScanState = "ScanCompleted";
            m_state.m_strValidity = "Valid File";
            ShowNotice(tr("Conversion Complete"), tr("Conversion completed successfully."));
            break;
        case ScanOutcome::NothingFound:
            m_frameState = FrameState::NothingFound;
            m_state.m_strValidity = "Invalid File";
            ShowNotice(tr("Conversion Complete"), tr("No Data Found."));
            break;
    }
}

void CMainFrame::SelectTreeNode(NodeId node)
{
    const QModelIndex index = m_treeModel->IndexOf(node);
    if (!index.isValid()) return;
    m_state.m_tree.ExpandPath(node);
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) m_tree->expand(p);
    if (m_tree->currentIndex() == index) {
        // Select the root first so the selection really changes and the folder is loaded again.
        m_tree->setCurrentIndex(m_treeModel->IndexOf(m_state.m_tree.Root()));
    }
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

void CMainFrame::SelectFirstNodeBelowRoot()
{
    const NodeId first = m_state.m_tree.FirstNodeBelowRoot();
    if (first != kNoNode) SelectTreeNode(first);
}

void CMainFrame::OnTreeSelectionChanged(const QModelIndex& current)
{
    m_readingPane->Clear();  // 1032
    const NodeId node = m_treeModel->NodeOf(current);
    FolderTree& tree = m_state.m_tree;
    if (node == kNoNode || node == tree.Root()) return;
    if (!m_runner.IsRunning()) m_state.m_hSelectedNode = node;
    // A mailbox node (below the root, with no mails of its own) has nothing to show. Local folders that
    // sit directly below the root do have mails and are loaded like any folder.
    if (tree.Node(node).parent == tree.Root() && !FolderItemsOf(m_state, node)) {
        m_mailView->Model().Clear();
        m_readingPane->Clear();
        ClearKindViews();
        SetItemCount(0);
        ShowMailboxTotal(node);  // the total of the mailbox's folders beside "ITEMS: 0"
        ShowView(kViewMail);
        return;
    }
    if (m_state.m_bScanFinished && !m_runner.IsRunning()) StartFolderLoad(node);
}

void CMainFrame::OnFolderLoadFinished()
{
    m_frameState = FrameState::MailboxShown;
    const int kind = m_state.m_nCurrentFolderKind;
    switch (kind) {
        case kFolderMail: {
            m_bSelectingProgrammatically = true;
            m_mailView->Model().SetRows(std::move(m_pendingRows));
            m_pendingRows.clear();
            m_bSelectingProgrammatically = false;
            ShowView(kViewMail);
            if (m_ribbon->CurrentCategory() != kCategoryView) m_ribbon->SelectCategory(kCategoryHome);
            SetItemCount(m_mailView->Model().VisibleRowCount());
            // 1033: the first mail row is selected, which loads the reading pane.
            if (m_bSelectFirstRowPending || m_mailView->Model().RowCountAll() > 0) m_mailView->SelectFirstMailRow();
            break;
        }
        case kFolderCalendar:
        case kFolderContacts:
        case kFolderNotes:
        case kFolderTasks: FillKindView(kind); break;
        default: break;
    }
}

void CMainFrame::FillNavigationLists() { FillNavigationPages(); }

// ---------------------------------------------------------------- other commands

void CMainFrame::OnSwitchReadingPane()
{
    m_mailSplitter->setOrientation(ReadingPaneBelow() ? Qt::Horizontal : Qt::Vertical);
}

void CMainFrame::OnLogReport()
{
    CLogReportDlg dlg(this, ProcessLog());
    dlg.exec();
}

void CMainFrame::OnUpdateWizard()
{
    const int result = CheckForUpdate(m_settings.m_strUpdateLink);
    if (result >= 1 && result <= 3) return;  // an update component that finds one would start its wizard here
    if (m_settings.m_strUpdateLink.isEmpty()) {
        // Without an address nothing can be asked, so nothing is known about newer versions.
        ShowMessage(this, tr("Update Wizard"), tr("No update address is set, so no update can be looked for."),
                    kIconNotice, true);
        return;
    }
    OpenConfiguredPage(m_settings.m_strUpdateLink, tr("Update Wizard"));
}

void CMainFrame::OnHelp()
{
    const QUrl target = HelpTarget(m_settings, Language());
    if (!target.isValid() || target.isEmpty()) {
        ShowMessage(this, tr("Help Topics"), tr("No help page is set for this installation."), kIconNotice, true);
        return;
    }
    OpenWithDesktop(this, target, tr("Help Topics"));
}

void CMainFrame::OpenConfiguredPage(const QString& address, const QString& caption)
{
    if (address.isEmpty()) {
        ShowMessage(this, caption, tr("No address is set for this page."), kIconNotice, true);
        return;
    }
    const QUrl url = QUrl::fromUserInput(address);
    // Only web pages: a configured value must not start arbitrary programs.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        ShowMessage(this, caption, tr("This address is not a web page and is not opened:\n\n%1").arg(address),
                    kIconWarning, true);
        return;
    }
    OpenWithDesktop(this, url, caption);
}

void CMainFrame::OnAbout()
{
    ShowMessage(this, tr("About Korvale Converter for OLM"),
                tr("Korvale Converter for OLM, version %1").arg(QStringLiteral(KORVALE_VERSION)), kIconNotice, true);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    const int answer =
        ShowMessage(this, tr("Exit"), tr("Do you want to exit Korvale Converter for OLM?"), kIconQuestion, false);
    if (answer != kAnswerYes) {
        event->ignore();
        return;
    }
    m_state.m_bStop = true;
    SaveWorkspace();
    WriteExitReport(CurrentExitReportFacts(m_state.m_strScanState, m_state.m_strValidity, m_state.m_strSaveState));
    if (m_runner.IsRunning()) {
        // The process ends at once; a running worker is not waited for.
        m_runner.Abandon();
        std::_Exit(0);
    }
    ClearMailboxView();
    m_state.ReleaseScanResults();
    RecreatePreviewFolder(ToQ(m_state.m_strPreviewFolder));
    event->accept();
}

}  // namespace korvale

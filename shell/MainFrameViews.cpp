// The main window's calendar, contact, task and note views: their navigation pages, the calendar
// commands, filling a view at the end of a folder load, the status counts and the preview windows.
#include "shell/MainFrame.h"

#include "app/AppSettings.h"
#include "archive/OlmArchiveReader.h"
#include "preview/CalendarView.h"
#include "preview/ContactView.h"
#include "preview/ItemPreviewDlg.h"
#include "preview/TasksView.h"
#include "shell/ItemPreviewJob.h"
#include "shell/Jobs.h"
#include "shell/Ribbon.h"

#include <QAction>
#include <QActionGroup>
#include <QCalendarWidget>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace korvale {

namespace {

// Records of one folder (their folderName holds the folder key), in the order of the archive.
template <typename Record>
std::vector<const Record*> RecordsOf(const std::vector<Record>& all, const std::string& folderKey)
{
    // The result points into the given vector, so it is valid only until that vector is changed or
    // released. Views filled from it must be cleared before that happens.
    std::vector<const Record*> out;
    for (const Record& r : all)
        if (r.folderName == folderKey) out.push_back(&r);
    return out;
}

// A preview window may already be open behind the main window; show() alone would leave it there,
// so it is also raised and activated.
template <typename Dialog>
void ShowWindow(Dialog* dlg)
{
    dlg->show();
    dlg->raise();
    dlg->activateWindow();
}

// Folder entries carry their tree node under this role. Headings have no value there, which is how
// the code tells the two apart.
constexpr int kNodeRole = Qt::UserRole;

}  // namespace

// ---------------------------------------------------------------- creation

void CMainFrame::CreateNavigationPages()
{
    // The lists must be added in the order calendar, contacts, tasks, notes: NavigationFolderList
    // derives the index from the page number, and FillNavigationPages pairs the lists with the
    // folder arrays by position.
    m_calendarBar = new CCalendarBar(m_navPages);
    m_navPages->addWidget(m_calendarBar);
    // The calendar's folder list is part of the calendar bar, so it joins m_navLists without
    // becoming a page of its own.
    m_navLists.push_back(m_calendarBar->FolderList());
    const char* names[] = {"CContactBar", "CTasksBar", "CNotesBar"};
    for (const char* name : names) {
        auto* list = new QTreeWidget(m_navPages);
        list->setObjectName(QString::fromLatin1(name));
        list->setHeaderHidden(true);
        list->setRootIsDecorated(false);
        m_navLists.push_back(list);
        m_navPages->addWidget(list);
    }
    for (QTreeWidget* list : m_navLists) {
        auto choose = [this](QTreeWidgetItem* item) {
            // A missing item or a heading yields an invalid value, and the click then does
            // nothing.
            const QVariant node = item ? item->data(0, kNodeRole) : QVariant();
            if (node.isValid()) ChooseNavigationFolder(NodeId(node.toInt()));
        };
        connect(list, &QTreeWidget::itemClicked, this, choose);
        connect(list, &QTreeWidget::itemActivated, this, choose);
    }
    // A date picked in the bar moves the planner only while a calendar folder is on screen;
    // otherwise it is ignored here.
    connect(m_calendarBar, &CCalendarBar::dateChosen, this, [this](QDate date) {
        if (CalendarFolderShown()) m_calendarView->GoToDate(date);
    });
}

// The command actions and the view area must exist before this runs, since both are used without a
// check.
void CMainFrame::CreateKindViews()
{
    m_calendarView = new CCalendarView(m_viewArea);
    m_contactView = new CContactFormView(m_viewArea);
    m_tasksView = new CTasksView(m_viewArea, m_settings.m_nDisplayScale);
    m_notesView = new CNotesListView(m_viewArea);
    m_kindViews = {m_calendarView, m_contactView, m_tasksView, m_notesView};
    for (QWidget* view : m_kindViews) m_viewArea->addWidget(view);

    // An action group is exclusive by default, so checking one of the four modes unchecks the one
    // before. Today and Go to Date are not modes and stay outside the group.
    auto* modes = new QActionGroup(this);
    for (int c : {kCmdDay, kCmdWorkWeek, kCmdWeek, kCmdMonth}) {
        CommandAction(c)->setCheckable(true);
        modes->addAction(CommandAction(c));
    }
    // The stored mode is applied before the signals are connected, so a signal sent by this call
    // does not reach the handlers below.
    m_calendarView->SetMode(m_settings.m_nCalendarView);
    QList<QAction*> menu;
    for (int c : {kCmdDay, kCmdWorkWeek, kCmdWeek, kCmdMonth, kCmdToday, kCmdGoToDate}) menu << CommandAction(c);
    m_calendarView->SetContextActions(menu);

    connect(m_calendarView, &CCalendarView::itemActivated, this, &CMainFrame::OpenCalendarItem);
    connect(m_calendarView, &CCalendarView::dateChanged, this,
            [this](QDate date) { m_calendarBar->Navigator()->setSelectedDate(date); });
    connect(m_contactView, &CContactFormView::contactActivated, this, &CMainFrame::OpenContact);
    connect(m_tasksView, &CTasksView::taskActivated, this, &CMainFrame::OpenTask);
    connect(m_notesView, &CNotesListView::noteActivated, this, &CMainFrame::OpenNote);
}

QTreeWidget* CMainFrame::NavigationFolderList(int page) const
{
    // The calendar page maps to index 0, so the page two above kNavCalendar gives index 2, the
    // tasks list. A page outside the range gives null, which callers have to expect.
    return page >= kNavCalendar && page < kNavPageCount ? m_navLists[std::size_t(page - kNavCalendar)] : nullptr;
}

void CMainFrame::RetranslateKindViews()
{
    const QLocale locale = LanguageLocale(Language());
    m_calendarView->SetLocale(locale);
    m_calendarView->Retranslate();
    m_calendarBar->SetLocale(locale);
    m_tasksView->SetLocale(locale);
    m_tasksView->Retranslate();
    FillNavigationPages();  // the heading of the local folders
}

// ---------------------------------------------------------------- navigation pages

void CMainFrame::FillNavigationPages()
{
    // The order of these arrays has to match m_navLists, because the same index is used for both.
    const std::vector<OutlookShortcutBarFoldersDetails>* folders[] = {
        &m_state.m_arrCalendarFolders, &m_state.m_arrContactFolders, &m_state.m_arrTaskFolders,
        &m_state.m_arrNoteFolders};
    const FolderTree& tree = m_state.m_tree;
    for (std::size_t i = 0; i < m_navLists.size(); ++i) {
        QTreeWidget* list = m_navLists[i];
        list->clear();
        // One heading per mailbox, in the order the mailboxes come; folders kept directly below the
        // root (the local ones) have a heading of their own.
        std::vector<std::pair<NodeId, QTreeWidgetItem*>> headings;
        for (const OutlookShortcutBarFoldersDetails& folder : *folders[i]) {
            // Folders whose node is not in the tree are left out; tree.Node is asked only about
            // nodes known to exist.
            if (!tree.Contains(folder.treeItem)) continue;
            NodeId mailbox = folder.treeItem;
            QStringList path;
            // Climbs until the node directly below the root, the mailbox, is reached. For root >
            // Mailbox > Projects > Plans it collects "Plans", then "Projects" before it, and stops
            // at Mailbox, so the entry reads "Projects/Plans". For a folder directly below the
            // root the loop does not run, and mailbox stays equal to the folder, which marks it as
            // local.
            while (mailbox != kNoNode && tree.Node(mailbox).parent != tree.Root() &&
                   tree.Node(mailbox).parent != kNoNode) {
                path.prepend(QString::fromStdString(tree.Node(mailbox).text));
                mailbox = tree.Node(mailbox).parent;
            }
            const bool local = mailbox == folder.treeItem;
            if (local) path = QStringList{QString::fromStdString(tree.Node(folder.treeItem).text)};
            // Local folders share the key kNoNode and so end up under one heading. Comparing nodes
            // instead of texts keeps two mailboxes of the same name apart.
            const NodeId key = local ? kNoNode : mailbox;
            QTreeWidgetItem* heading = nullptr;
            for (const auto& [id, item] : headings)
                if (id == key) heading = item;
            if (!heading) {
                heading = new QTreeWidgetItem(
                    list, {local ? tr("On My Computer") : QString::fromStdString(tree.Node(mailbox).text)});
                // Without the selectable flag a heading cannot be chosen; it only groups the
                // folders below it.
                heading->setFlags(Qt::ItemIsEnabled);
                QFont bold = heading->font(0);
                bold.setBold(true);
                heading->setFont(0, bold);
                headings.emplace_back(key, heading);
            }
            auto* item = new QTreeWidgetItem(heading, {path.join(QLatin1Char('/'))});
            item->setData(0, kNodeRole, int(folder.treeItem));
            item->setToolTip(0, heading->text(0) + QStringLiteral(" / ") + item->text(0));
        }
        list->expandAll();
    }
    // Rebuilding the lists dropped their selection, so the selected folder is looked up again on
    // each page. A page that does not hold it ends up with nothing selected.
    if (m_state.m_hSelectedNode != kNoNode)
        for (int page = kNavCalendar; page < kNavPageCount; ++page)
            SelectNavigationFolder(page, m_state.m_hSelectedNode);
}

void CMainFrame::SelectNavigationFolder(int page, NodeId node)
{
    QTreeWidget* list = NavigationFolderList(page);
    if (!list) return;
    // Signals are blocked so that marking the entry is not taken for a choice by the user. The old
    // selection is cleared first, which leaves none if the node is not found.
    const QSignalBlocker block(list);
    list->setCurrentItem(nullptr);
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        // The validity test is needed because toInt() of an empty value is 0, so a heading could
        // otherwise pass for node 0.
        if ((*it)->data(0, kNodeRole).isValid() && NodeId((*it)->data(0, kNodeRole).toInt()) == node) {
            list->setCurrentItem(*it);
            break;
        }
    }
}

void CMainFrame::ChooseNavigationFolder(NodeId node)
{
    // The lists can be clicked at any time, so the request is dropped during a job, before a scan
    // has finished or when the node is no longer in the tree.
    if (m_runner.IsRunning() || !m_state.m_bScanFinished || !m_state.m_tree.Contains(node)) return;
    // The folder is selected in the folder tree, which loads it and switches the view.
    SelectTreeNode(node);
}

// ---------------------------------------------------------------- filling the views

void CMainFrame::FillKindView(int kind)
{
    // The records are matched by this folder key, so it must already name the folder to be shown.
    // View and page start with the calendar's values, which is why the calendar case does not set
    // them.
    const std::string& key = m_state.m_strCurrentFolderPath;
    int count = 0;
    int view = kViewCalendar;
    int page = kNavCalendar;
    ClearKindViews();
    switch (kind) {
        case kFolderCalendar: {
            auto items = RecordsOf(m_state.m_arrCalendarItems, key);
            // The count is taken before the vector is moved into the view, as it could not be
            // relied on afterwards. The calendar bar gets its items before the move for the same
            // reason.
            count = int(items.size());
            m_calendarBar->SetItems(items);
            m_calendarBar->Navigator()->setSelectedDate(m_calendarView->Date());
            m_calendarView->SetItems(std::move(items));
            m_ribbon->SelectCategory(kCategoryCalendar);
            break;
        }
        case kFolderContacts: {
            auto items = RecordsOf(m_state.m_arrContactItems, key);
            count = int(items.size());
            m_contactView->SetItems(std::move(items));
            view = kViewContacts;
            page = kNavContacts;
            break;
        }
        case kFolderTasks: {
            auto items = RecordsOf(m_state.m_arrTaskItems, key);
            count = int(items.size());
            m_tasksView->SetItems(std::move(items));
            view = kViewTasks;
            page = kNavTasks;
            break;
        }
        case kFolderNotes: {
            auto items = RecordsOf(m_state.m_arrNoteItems, key);
            count = int(items.size());
            m_notesView->SetItems(std::move(items));
            view = kViewNotes;
            page = kNavNotes;
            break;
        }
        // Any other kind leaves the views emptied, but the view shown, the counts and the
        // navigation page stay as they are.
        default: return;
    }
    // The ribbon changes only if the calendar category is open; another category chosen by the
    // user is kept.
    if (kind != kFolderCalendar && m_ribbon->CurrentCategory() == kCategoryCalendar)
        m_ribbon->SelectCategory(kCategoryHome);  // the calendar's commands do not apply here
    ShowView(view);
    SetItemCount(count);
    m_statusTotal->setText(tr("Total Items:") + QLatin1Char(' ') + QString::number(count));
    // The navigation pane shows the page of the folder's kind with the folder chosen.
    SelectNavigationFolder(page, m_state.m_hSelectedNode);
    SelectNavigationPage(page);
    // The refresh comes last because the calendar commands depend on which view is shown.
    UpdateCommandStates();
}

// The views are filled with pointers into the record vectors of m_state, so this has to run before
// those records are replaced or released.
void CMainFrame::ClearKindViews()
{
    m_calendarView->Clear();
    m_calendarBar->SetItems({});
    m_contactView->Clear();
    m_tasksView->Clear();
    m_notesView->Clear();
    // A preview pointer is null until its window is first needed. Existing windows are hidden, not
    // deleted, and are used again later.
    for (QDialog* dlg :
         std::initializer_list<QDialog*>{m_calendarPreview, m_taskPreview, m_notePreview, m_contactPreview})
        if (dlg) dlg->hide();
}

void CMainFrame::ShowMailboxTotal(NodeId mailbox)
{
    const FolderTree& tree = m_state.m_tree;
    if (!tree.Contains(mailbox)) return;
    std::size_t total = 0;
    // Walks the mailbox and its whole subtree with a list of its own instead of recursion. A
    // mailbox without rows, holding a folder of 12 with a subfolder of 3, gives 15. Folders
    // without an item list add nothing.
    std::vector<NodeId> pending{mailbox};
    while (!pending.empty()) {
        const NodeId id = pending.back();
        pending.pop_back();
        if (const FolderItemList* items = FolderItemsOf(m_state, id)) total += items->rows.size();
        for (NodeId child : tree.Node(id).children) pending.push_back(child);
    }
    m_statusTotal->setText(tr("Total Items:") + QLatin1Char(' ') + QString::number(total));
}

// ---------------------------------------------------------------- calendar commands

bool CMainFrame::CalendarFolderShown() const
{
    // All three conditions are needed: the view can be the calendar without a calendar folder
    // being loaded, and the folder kind alone does not tell what is on screen.
    return m_state.m_bScanFinished && m_nCurrentView == kViewCalendar &&
           m_state.m_nCurrentFolderKind == kFolderCalendar;
}

void CMainFrame::UpdateCalendarCommands(bool idle)
{
    // The modes stay enabled even without a mailbox, since the mode is a stored setting. The four
    // command numbers must be consecutive and in the order of the modes: the command two above
    // kCmdDay stands for mode 2.
    for (int c : {kCmdDay, kCmdWorkWeek, kCmdWeek, kCmdMonth}) {
        CommandAction(c)->setEnabled(true);
        // The view may not have been created yet; then no mode is checked.
        CommandAction(c)->setChecked(m_calendarView && c - kCmdDay == m_calendarView->Mode());
    }
    const bool calendar = idle && CalendarFolderShown();
    CommandAction(kCmdToday)->setEnabled(calendar);
    CommandAction(kCmdGoToDate)->setEnabled(calendar);
    if (m_goToButton) m_goToButton->setEnabled(calendar);
}

void CMainFrame::OnCalendarCommand(int command)
{
    switch (command) {
        case kCmdDay:
        case kCmdWorkWeek:
        case kCmdWeek:
        case kCmdMonth: SetCalendarMode(command - kCmdDay); break;
        case kCmdToday: ShowToday(); break;
        case kCmdGoToDate: OnGoToDate(); break;
        default: break;
    }
}

void CMainFrame::SetCalendarMode(int mode)
{
    // The value is limited first, so that the view, the settings in memory and the stored
    // "CalendarView" hold the same mode. The final refresh moves the check mark.
    mode = ClampCalendarView(mode);
    m_calendarView->SetMode(mode);
    m_settings.m_nCalendarView = mode;
    WriteConfigDword(QStringLiteral("CalendarView"), quint32(mode));
    UpdateCommandStates();
}

void CMainFrame::ShowToday() { GoToDate(QDate::currentDate()); }

void CMainFrame::GoToDate(QDate date)
{
    // The check is made here so that it covers both Today and the date dialog; an invalid date
    // leaves the planner where it is.
    if (!CalendarFolderShown() || !date.isValid()) return;
    m_calendarView->GoToDate(date);
}

void CMainFrame::OnGoToDate()
{
    // Checked before the dialog so that it does not open in vain. GoToDate checks again, since
    // events are still handled while the dialog is open.
    if (!CalendarFolderShown()) return;
    CGoToDateDlg dlg(this);
    if (dlg.exec() == QDialog::Accepted) GoToDate(dlg.ChosenDate());
}

// ---------------------------------------------------------------- preview windows

CCalendarPreviewDlg* CMainFrame::CalendarPreview()
{
    // The window is created on first use and then reused. QPointer turns null if the window is
    // deleted, so the next call makes a new one; the other three preview methods work the same
    // way.
    if (!m_calendarPreview) {
        m_calendarPreview = new CCalendarPreviewDlg(this);
        m_calendarPreview->SetPreviewFolder(QString::fromStdString(PrivateRoot()));
    }
    return m_calendarPreview;
}

CTasksJournalPreviewDlg* CMainFrame::TaskPreview()
{
    if (!m_taskPreview) {
        m_taskPreview = new CTasksJournalPreviewDlg(this);
        m_taskPreview->SetPreviewFolder(QString::fromStdString(PrivateRoot()));
    }
    return m_taskPreview;
}

CNotesPreviewDlg* CMainFrame::NotePreview()
{
    if (!m_notePreview) {
        m_notePreview = new CNotesPreviewDlg(this);
        m_notePreview->SetPreviewFolder(QString::fromStdString(PrivateRoot()));
    }
    return m_notePreview;
}

CContactDetailsDlg* CMainFrame::ContactPreview()
{
    if (!m_contactPreview) {
        m_contactPreview = new CContactDetailsDlg(this);
        m_contactPreview->SetPreviewFolder(QString::fromStdString(PrivateRoot()));
    }
    return m_contactPreview;
}

void CMainFrame::OpenCalendarItem(const CalendarItem* item)
{
    // Extraction needs the worker, and a new item must not replace m_pPreviewItem while the job
    // for another one is running.
    if (!item || m_runner.IsRunning()) return;
    if (item->attachmentKeys.empty()) {
        CalendarPreview()->ShowItem(*item, {});
        ShowWindow(CalendarPreview());
        return;
    }
    // Mode 5: the attachments are extracted into the preview folder first.
    m_pPreviewItem = item;
    // The worker writes the paths into this shared vector, and OnItemPreviewFinished reads them
    // after the job has ended.
    auto paths = std::make_shared<std::vector<std::string>>();
    m_itemPreviewPaths = paths;
    MainFrameState* state = &m_state;
    // The worker gets a copy of the record, while the pointer kept in m_pPreviewItem is used on
    // the window's side and has to stay valid until the job ends.
    const CalendarItem copy = *item;
    StartJob(kJobItemPreview, CProgressControlDlg::kItemLoading,
             [state, copy, paths](JobEvents& events) { *paths = RunItemPreviewJob(*state, events, copy); });
}

void CMainFrame::OnItemPreviewFinished()
{
    // The item and the paths are taken out and reset before the window opens, so nothing of this
    // request is left for the next one. If no paths came back, the item is still shown, with an
    // empty attachment list.
    const CalendarItem* item = m_pPreviewItem;
    m_pPreviewItem = nullptr;
    QStringList paths;
    if (m_itemPreviewPaths)
        for (const std::string& p : *m_itemPreviewPaths) paths << QString::fromStdString(p);
    m_itemPreviewPaths.reset();
    if (!item) return;
    CalendarPreview()->ShowItem(*item, paths);
    ShowWindow(CalendarPreview());
}

// Tasks, notes and contacts are shown straight from the record, with no extraction job before, so
// these three methods do not ask whether the worker is busy.
void CMainFrame::OpenTask(const TasksItem* item)
{
    if (!item) return;
    TaskPreview()->ShowItem(*item);
    ShowWindow(TaskPreview());
}

void CMainFrame::OpenNote(const RecoveredNotesData* note)
{
    if (!note) return;
    NotePreview()->ShowItem(*note);
    ShowWindow(NotePreview());
}

void CMainFrame::OpenContact(const ContactsDetailsData* record)
{
    if (!record) return;
    ContactPreview()->ShowItem(*record);
    ShowWindow(ContactPreview());
}

}  // namespace korvale

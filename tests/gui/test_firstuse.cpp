// What a new user meets in the main window: the tree after a scan, the mail list (subjects as written,
// whole dates, sortable headers, groups by day), the status bar, where dialogs open, the language and
// style menus, translations, the recent files, and what happens when nothing can open a page or file.
#include "GuiTestSupport.h"

#include "app/MessageDlg.h"
#include "app/Startup.h"
#include "app/Theme.h"
#include "archive/OlmArchiveReader.h"
#include "fixtures/SampleMailbox.h"
#include "log/core/LogReport.h"
#include "log/dialog/LogReportDlg.h"
#include "preview/FolderTreeModel.h"
#include "preview/MailView.h"
#include "preview/ReadingPane.h"
#include "search/StartRecoveryDlg.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace korvale;

namespace {

// The path comes from the build as a string literal. It is also the text of the tree node above
// the mailboxes, which is how the status bar test finds a mailbox.
QString SamplePath() { return QStringLiteral(KORVALE_SAMPLE_OLM); }

// Returns the first match in pre-order. The parent's text is needed because a folder name such as
// "Inbox" need not be unique in the tree. A node without a parent never matches, and kNoNode is
// returned when nothing fits.
NodeId FindNode(const FolderTree& tree, const std::string& text, const std::string& parentText)
{
    for (NodeId id : tree.PreOrder()) {
        const FolderTreeNode& n = tree.Node(id);
        if (n.text == text && n.parent != kNoNode && tree.Node(n.parent).text == parentText) return id;
    }
    return kNoNode;
}

// Reads the texts in the order the model presents them, so sorting and filters show in the result.
// With groups on, the top level holds the headings; pass a heading's index to get the rows below
// it.
QStringList Column(const MailListModel& model, int column, const QModelIndex& parent = {})
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) out << model.index(r, column, parent).data().toString();
    return out;
}

// Builds a list row with a fixed sender. The date is passed on as text, so a test can also hand in
// something that is no date.
RecoveredOlmHeaderData Row(const std::string& subject, const std::string& date)
{
    RecoveredOlmHeaderData row;
    row.title = subject;
    row.from = "someone@example.com";
    row.date = date;
    return row;
}

}  // namespace

// The tests share one main window with the sample mailbox open and run in the order they are
// declared. headersSortOnClick works on the list the test before it selected; later tests pick
// their folder themselves. A test that changes the window's size or opens another file has to put
// things back for those that follow.
class FirstUseTest : public QObject {
    Q_OBJECT

    test::MessageAnswerer m_answers;
    // Declared after m_answers, so it is destroyed before it: messages can still be answered while
    // the window goes away.
    std::unique_ptr<CMainFrame> m_frame;
    AppSettings m_settings;

    // Refers to the window's current tree. The tests look nodes up again by text instead of
    // keeping ids across a new scan.
    FolderTree& Tree() { return m_frame->State().m_tree; }

    // Selects through the view, as a click would, and returns when the window is idle, so the list
    // can be read right afterwards. A failed wait is recorded but does not end the calling test.
    void SelectNode(NodeId node)
    {
        m_frame->TreeView()->setCurrentIndex(m_frame->TreeModel()->IndexOf(node));
        QVERIFY(test::WaitIdle(*m_frame));
    }

private slots:
    // Runs once before the tests. The two links are set so that a later test can look for them in
    // messages, and help type 1 stands for the local help file.
    void initTestCase()
    {
        m_settings.m_strKnowledgeBaseLink = QStringLiteral("https://kb.example.com/olm");
        m_settings.m_strSupportLink = QStringLiteral("https://support.example.com/olm");
        m_settings.m_nHelpType = 1;
        // This window gets no language switcher; the language test builds a window of its own that
        // has one.
        m_frame = std::make_unique<CMainFrame>(m_settings, nullptr);
        m_frame->setGeometry(120, 80, 1400, 800);
        m_frame->show();
        // Later tests click at positions and compare geometry, which needs a window that is really
        // laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->OpenOlmFile(SamplePath());
        QVERIFY(test::WaitIdle(*m_frame));
    }

    void scanShowsEveryNodeExpandedAndTheStartNodeSelected()
    {
        CLeftTreeCtrl* view = m_frame->TreeView();
        for (NodeId id : Tree().PreOrder()) {
            // A node without children has nothing to expand, so the view is not asked about it.
            if (Tree().Node(id).children.empty()) continue;
            QVERIFY2(view->isExpanded(m_frame->TreeModel()->IndexOf(id)), Tree().Node(id).text.c_str());
        }
        // The selection is compared as a node, since the view only knows model indexes.
        QCOMPARE(m_frame->TreeModel()->NodeOf(view->currentIndex()), m_frame->State().m_hStartNode);
    }

    void listShowsSubjectsAsWrittenWithWholeDates()
    {
        SelectNode(FindNode(Tree(), "Inbox", "alice@example.com"));
        CMailView* view = m_frame->MailView();
        const QStringList subjects = Column(view->Model(), kColSubject);
        // The & and the angle brackets must come through unchanged, neither escaped nor read as
        // markup.
        QVERIFY2(subjects.contains(QStringLiteral("Quarterly report & <figures>")), qPrintable(subjects.join('|')));
        QVERIFY(subjects.contains(QStringLiteral("Lunch on Friday?")));

        // Every date is shown whole, however wide the subject column grows.
        m_frame->resize(2400, 900);
        // Lets the resize and the new column widths take effect before they are measured.
        QTest::qWait(50);
        QHeaderView* header = view->List()->header();
        const QFontMetrics metrics = view->List()->fontMetrics();
        for (const QString& date : Column(view->Model(), kColDate)) {
            QVERIFY(!date.isEmpty());
            // The column must be at least 8 pixels wider than the text, so a date that only just
            // fits counts as too tight.
            QVERIFY2(metrics.horizontalAdvance(date) + 8 <= header->sectionSize(kColDate), qPrintable(date));
        }
        m_frame->resize(1400, 800);
    }

    void headersSortOnClick()
    {
        CMailView* view = m_frame->MailView();
        QHeaderView* header = view->List()->header();
        // Clicks the middle of a column's heading, away from the edges where a press would start
        // resizing. The position is relative to the header's viewport, which is the widget that
        // receives the mouse.
        auto clickHeader = [&](int column) {
            const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        };
        clickHeader(kColSubject);
        QCOMPARE(view->Model().ArrangeColumn(), int(kColSubject));
        QCOMPARE(view->CurrentArrangeCommand(), int(kCmdArrangeSubject));
        QStringList subjects = Column(view->Model(), kColSubject);
        QStringList sorted = subjects;
        // The expected order ignores upper and lower case, as the list must. Sorting a copy of the
        // list's own texts keeps the test free of fixed subjects.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
        QCOMPARE(subjects, sorted);
        QCOMPARE(header->sortIndicatorSection(), int(kColSubject));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

        clickHeader(kColSubject);  // again: the other way round
        // The second click has to give exactly the reversed list, so the expected order is turned
        // round rather than sorted anew.
        std::reverse(sorted.begin(), sorted.end());
        QCOMPARE(Column(view->Model(), kColSubject), sorted);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        clickHeader(kColDate);
        QCOMPARE(view->Model().ArrangeColumn(), int(kColDate));
        // The subject column was left descending, yet a newly clicked column starts ascending
        // again.
        QVERIFY(!view->Model().Descending());
    }

    // Uses a view of its own with made-up rows, so the sample mailbox plays no part. The rows are
    // given out of order to show that both the days and the mails within a day get sorted.
    void groupsAreDaysWithHeadingsAcrossTheRow()
    {
        CMailView view(nullptr);
        view.resize(900, 400);
        view.Model().SetRows({Row("a", "2024-03-05T09:15:00"), Row("b", "2024-03-05T17:40:00"),
                              Row("c", "2024-03-06T08:00:00"), Row("d", "2024-03-05T12:00:00"),
                              Row("e", "not a date")});
        view.SetShowInGroups(true);
        MailListModel& model = view.Model();
        // Five rows make three groups. Row e has no readable date and is not dropped: it gets a
        // group of its own ahead of the days.
        QCOMPARE(model.rowCount(), 3);  // no date, 5 March, 6 March
        QCOMPARE(model.rowCount(model.index(1, 0)), 3);
        // Within 5 March the rows follow the time: a at 09:15, d at 12:00, b at 17:40.
        QCOMPARE(Column(model, kColSubject, model.index(1, 0)), (QStringList{"a", "d", "b"}));
        QCOMPARE(model.rowCount(model.index(2, 0)), 1);
        for (int g = 0; g < model.rowCount(); ++g) QVERIFY(view.List()->isFirstColumnSpanned(g, QModelIndex()));
        QVERIFY(model.index(1, 0).data().toString().startsWith(QStringLiteral("Date: ")));
        // The heading ends with the number of rows in its group, three for 5 March.
        QVERIFY(model.index(1, 0).data().toString().endsWith(QStringLiteral("(3)")));
    }

    // The two texts differ in what they count: "Total Items" belongs to the selected node, while
    // "ITEMS" follows the rows left by the search fields.
    void statusBarFollowsTheSearchAndTheNode()
    {
        const NodeId inbox = FindNode(Tree(), "Inbox", "alice@example.com");
        SelectNode(inbox);
        CMailView* view = m_frame->MailView();
        auto* total = m_frame->findChild<QLabel*>(QStringLiteral("StatusTotal"));
        QVERIFY(total);
        QCOMPARE(total->text(), QStringLiteral("Total Items: 3"));
        QCOMPARE(m_frame->StatusCountText(), QStringLiteral("ITEMS: 3"));
        // Typed key by key like a user's input. The count is checked without waiting, so the
        // filter has to work as soon as the text changes.
        QTest::keyClicks(view->FilterEdit(kColSubject), QStringLiteral("lunch"));
        QCOMPARE(view->Model().VisibleRowCount(), 1);
        QCOMPARE(m_frame->StatusCountText(), QStringLiteral("ITEMS: 1"));
        // Adds to the text already there, so the field now holds "lunchxyz", which no subject
        // contains.
        QTest::keyClicks(view->FilterEdit(kColSubject), QStringLiteral("xyz"));
        QCOMPARE(m_frame->StatusCountText(), QStringLiteral("ITEMS: 0"));
        view->FilterEdit(kColSubject)->clear();
        QCOMPARE(m_frame->StatusCountText(), QStringLiteral("ITEMS: 3"));

        // A mailbox node has no items; its total is that of its folders, not the last folder's.
        SelectNode(FindNode(Tree(), "alice@example.com", SamplePath().toStdString()));
        QCOMPARE(m_frame->StatusCountText(), QStringLiteral("ITEMS: 0"));
        int mailboxTotal = 0;
        // rfind with position 0 tests whether the key starts with the prefix. The slash at its end
        // keeps out a mailbox whose name merely begins the same way.
        for (const fixtures::FolderSummary& f : fixtures::SampleFolders())
            if (f.key.rfind("alice@example.com/", 0) == 0) mailboxTotal += f.items;
        QCOMPARE(total->text(), QStringLiteral("Total Items: %1").arg(mailboxTotal));
    }

    void dialogsOpenInTheMiddleOfTheWindow()
    {
        // Inside the offscreen screen (800 x 600): a dialog is kept on its window's screen.
        const QRect before = m_frame->geometry();
        m_frame->setGeometry(30, 20, 740, 560);
        QTest::qWait(20);
        const QPoint middle = m_frame->frameGeometry().center();
        QPoint dialogMiddle;
        // Set up before the command, because RunCommand returns only after the dialog is closed;
        // the timer fires in the dialog's own event loop. The position is read before close(),
        // while the dialog is still on screen.
        QTimer::singleShot(50, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<CStartRecoveryDlg*>(w); dlg && dlg->isVisible()) {
                    dialogMiddle = dlg->frameGeometry().center();
                    dlg->close();
                }
        });
        m_frame->RunCommand(kCmdSelectOlm);
        // Up to 4 pixels off are allowed, across and down together, which leaves room for halved
        // odd sizes. If no dialog was found, dialogMiddle is still 0,0, far from a window centre
        // near 400,300, and the check fails.
        QVERIFY2((dialogMiddle - middle).manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                                                                .arg(dialogMiddle.x())
                                                                                .arg(dialogMiddle.y())
                                                                                .arg(middle.x())
                                                                                .arg(middle.y())));

        m_frame->OpenOlmFile(SamplePath());
        // OpenOlmFile returns while the scan is still running, so its progress dialog can be
        // measured here.
        QVERIFY(m_frame->ProgressDialog());
        QVERIFY((m_frame->ProgressDialog()->frameGeometry().center() - middle).manhattanLength() <= 4);
        // The scan has to end before the old geometry is restored, or the next test would start in
        // the middle of it.
        QVERIFY(test::WaitIdle(*m_frame));
        m_frame->setGeometry(before);
    }

    void nothingToOpenWithSaysWhereTheTargetIs()
    {
        // The offscreen platform has no desktop launcher, like a machine without xdg-open.
        m_answers.Reset();
        // After the Reset above, caption 0 belongs to this command and not to a message from an
        // earlier test.
        m_frame->RunCommand(kCmdKnowledgebase);
        QCOMPARE(m_answers.Captions().value(0), QStringLiteral("Knowledgebase"));
        QVERIFY2(m_answers.LastText().contains(QStringLiteral("https://kb.example.com/olm")),
                 qPrintable(m_answers.LastText()));
        m_frame->RunCommand(kCmdSupport);
        QVERIFY(m_answers.LastText().contains(QStringLiteral("https://support.example.com/olm")));
        m_frame->RunCommand(kCmdHelpTopics);
        QVERIFY2(m_answers.LastText().contains(QStringLiteral("/help.html")), qPrintable(m_answers.LastText()));

        // An attachment of the reading pane.
        SelectNode(FindNode(Tree(), "Inbox", "alice@example.com"));
        CMailView* view = m_frame->MailView();
        // Looks for the mail by the start of its subject, because its row depends on the sorting
        // earlier tests left behind. Making it current loads it into the reading pane.
        for (int r = 0; r < view->Model().rowCount(); ++r)
            if (view->Model().index(r, kColSubject).data().toString().startsWith(QStringLiteral("Quarterly")))
                view->List()->setCurrentIndex(view->Model().index(r, 0));
        QVERIFY(test::WaitIdle(*m_frame));
        // Index 0 is the mail's first attachment. The call returns false as nothing can open the
        // file, and the message must still name it.
        QVERIFY(!m_frame->ReadingPane()->OpenAttachment(0));
        QVERIFY2(m_answers.LastText().contains(QStringLiteral("figures.txt")), qPrintable(m_answers.LastText()));

        // The update wizard says only what it knows.
        m_frame->RunCommand(kCmdUpdateWizard);
        QCOMPARE(m_answers.LastText(), QStringLiteral("No update address is set, so no update can be looked for."));
    }

    void recentFilesAreInTheMainMenu()
    {
        QTemporaryDir dir;
        const QStringList recent = m_frame->RecentFiles();
        // The newest file comes first. The sample was opened more than once by now, yet it may be
        // listed only once.
        QCOMPARE(recent.value(0), SamplePath());
        QCOMPARE(recent.count(SamplePath()), 1);
        // popup() returns at once, unlike exec(), so the entries can be read while the menu is
        // open.
        m_frame->MainMenu()->popup(m_frame->mapToGlobal(QPoint(0, 0)));
        auto* first = m_frame->MainMenu()->findChild<QAction*>(QStringLiteral("RecentFile1"));
        QVERIFY(first);
        QVERIFY(first->text().endsWith(SamplePath()));
        m_frame->MainMenu()->hide();

        // A recent file that has gone is reported and leaves the list.
        const QString gone = dir.filePath(QStringLiteral("gone.olm"));
        // The file has to exist when it is opened, so that it enters the list; it is deleted
        // afterwards.
        QFile f(gone);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        m_answers.Reset();
        m_frame->OpenOlmFile(gone);  // not an archive: nothing found
        QVERIFY(test::WaitIdle(*m_frame));
        // A file joins the list even if the scan finds nothing in it.
        QCOMPARE(m_frame->RecentFiles().value(0), gone);
        QFile::remove(gone);
        // The menu is opened again after the deletion, as a user would do, and its first entry is
        // now the missing file.
        m_frame->MainMenu()->popup(m_frame->mapToGlobal(QPoint(0, 0)));
        m_frame->MainMenu()->findChild<QAction*>(QStringLiteral("RecentFile1"))->trigger();
        m_frame->MainMenu()->hide();
        QVERIFY(m_answers.LastText().contains(gone));
        QVERIFY(!m_frame->RecentFiles().contains(gone));

        // Puts the sample mailbox back into the shared window for the tests that follow.
        m_frame->OpenOlmFile(SamplePath());
        QVERIFY(test::WaitIdle(*m_frame));
    }

    void languagesAreNamedInTheirOwnLanguageAndEverythingIsTranslated()
    {
        LanguageSwitcher languages;
        CMainFrame frame(m_settings, &languages);
        frame.SetLanguage(kGerman);
        // The position in this list is the language's number, from English at 0 to Spanish at 4.
        // The window is in German at this point, so a translated name such as "Englisch" would
        // fail.
        const QStringList names{QStringLiteral("English"), QStringLiteral("Français"), QStringLiteral("Deutsch"),
                                QStringLiteral("Italiano"), QStringLiteral("Español")};
        for (int language = kEnglish; language < kLanguageCount; ++language)
            QCOMPARE(frame.CommandAction(kCmdLanguageFirst + language)->text(), names.at(language));

        // Switched before the log dialog is built, so its texts are created in French.
        frame.SetLanguage(kFrench);
        // The log's own words and times.
        CLogReportDlg log(&frame, ProcessLog());
        QCOMPARE(log.List()->topLevelItem(1)->text(0), QStringLiteral("Emplacement du fichier source :"));
        // The row of a converted item is not fixed, so one match anywhere in the fourth column is
        // enough.
        bool converted = false;
        for (int i = 0; i < log.List()->topLevelItemCount(); ++i)
            converted = converted || log.List()->topLevelItem(i)->text(3) == QStringLiteral("Converti");
        QVERIFY(converted);
        QTemporaryDir dir;
        // The name is given without an extension; the dialog adds ".txt", as the file opened next
        // shows.
        QVERIFY(log.SaveTo(dir.filePath(QStringLiteral("journal"))));
        QFile saved(dir.filePath(QStringLiteral("journal.txt")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(saved.readAll())
                    .contains(QStringLiteral("Type d'élément : Emplacement du fichier source :")));

        // Qt's own dialogs and the dates of the lists.
        QFileDialog picker(&frame);
        // A native dialog has no Qt button box to look for; Qt's own one does, and its texts come
        // from Qt's translation.
        picker.setOption(QFileDialog::DontUseNativeDialog);
        auto* box = picker.findChild<QDialogButtonBox*>();
        QVERIFY(box);
        QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
        CMailView list(nullptr);
        list.Model().SetRows({Row("a", "2024-03-05T09:15:00")});
        list.SetShowInGroups(true);
        // The heading over a mail from 5 March 2024 must contain the French month, which shows
        // that dates follow the chosen language too.
        QVERIFY2(list.Model().index(0, 0).data().toString().contains(QStringLiteral("mars")),
                 qPrintable(list.Model().index(0, 0).data().toString()));
        // The language reached even a file dialog and a separate mail view, so it holds for the
        // whole application and is set back to English.
        frame.SetLanguage(kEnglish);
    }

    void darkGreyIsARealTheme()
    {
        // SetTheme takes the menu command, while ThemeNumber answers with the theme's own number,
        // so the two constants differ.
        m_frame->SetTheme(kCmdThemeDarkGray);
        QCOMPARE(m_frame->ThemeNumber(), int(kThemeDarkGray));
        QVERIFY(m_frame->CommandAction(kCmdThemeDarkGray)->isChecked());
        const QPalette dark = QApplication::palette();
        // Lightness runs from 0 for black to 255 for white. Dark backgrounds must stay low and
        // their text above 200; the white theme below has to show the reverse.
        QVERIFY(dark.color(QPalette::Base).lightness() < 80);
        QVERIFY(dark.color(QPalette::Window).lightness() < 100);
        QVERIFY(dark.color(QPalette::Text).lightness() > 200);
        QVERIFY(qApp->styleSheet() != QString());
        m_frame->SetTheme(kCmdThemeWhite);
        QVERIFY(QApplication::palette().color(QPalette::Base).lightness() > 240);
        QVERIFY(QApplication::palette().color(QPalette::Text).lightness() < 60);
        m_frame->SetTheme(kCmdThemeColourful);
    }

    void cleanupTestCase()
    {
        // Queued before close(), because a question about leaving would come up inside that call.
        m_answers.QueueAnswer(true);
        m_frame->close();
    }
};

// Qt Test finds the private slots through the generated moc code, so a new test only needs to be
// declared as one. initTestCase runs first and cleanupTestCase last, wherever they stand in the
// class.
QTEST_MAIN(FirstUseTest)
#include "test_firstuse.moc"

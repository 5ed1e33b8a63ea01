// The main window driven as a user would: open the bundled sample, tick folders, browse folders and
// mails, read a mail, arrange the list, save the log, and the hand-off and exit paths.
#include "GuiTestSupport.h"

#include "app/Registry.h"
#include "archive/OlmArchiveReader.h"
#include "log/core/LogReport.h"
#include "log/dialog/LogReportDlg.h"
#include "preview/FolderTreeModel.h"
#include "preview/MailView.h"
#include "preview/ReadingPane.h"
#include "shell/MainFrame.h"
#include "shell/Ribbon.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace korvale;

namespace {

// QStringLiteral accepts a string literal only, so the build has to define KORVALE_SAMPLE_OLM as a
// quoted path.
QString SamplePath() { return QStringLiteral(KORVALE_SAMPLE_OLM); }

// The order puts a parent before its children. The list is a separate copy of the ids, so check
// states may change while a caller walks it.
std::vector<NodeId> AllNodes(const FolderTree& tree) { return tree.PreOrder(); }

// The first node with this text whose parent has the text `parentText` (any parent when empty).
NodeId FindNode(const FolderTree& tree, const std::string& text, const std::string& parentText = {})
{
    // Folder names such as "Inbox" repeat from mailbox to mailbox, and without a parent text the
    // first one in pre-order wins. A node that is not found gives kNoNode, which callers must
    // check before they pass the id to Node.
    for (NodeId id : tree.PreOrder()) {
        const FolderTreeNode& n = tree.Node(id);
        if (n.text != text) continue;
        // The test for kNoNode comes first because the root has no parent that could be looked up.
        if (parentText.empty() || (n.parent != kNoNode && tree.Node(n.parent).text == parentText)) return id;
    }
    return kNoNode;
}

// The mail list row (flat list) whose subject is `subject`.
QModelIndex RowWithSubject(CMailView& view, const QString& subject)
{
    MailListModel& m = view.Model();
    // Only top-level rows are searched. While the list is grouped those are the group rows, so a
    // subject is not found then and the result is an invalid index.
    for (int r = 0; r < m.rowCount(); ++r) {
        const QModelIndex i = m.index(r, kColSubject);
        if (m.data(i, Qt::DisplayRole).toString() == subject) return i;
    }
    return {};
}

}  // namespace

// The tests share one window and run in the order of their declaration. The first one reads the
// messages left by the scan in initTestCase, the last one closes the window, and those between
// leave the ticks and the list arrangement as the next ones expect them.
class MainFrameTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window, so it exists before the window can show a message and is
    // destroyed after it.
    test::MessageAnswerer m_answers;
    std::unique_ptr<CMainFrame> m_frame;

    FolderTree& Tree() { return m_frame->State().m_tree; }

    // Changing the current index sets off the listing of the folder, so the helper waits until the
    // window is idle before the caller looks at the lists. A failed wait returns from here only
    // and marks the test as failed.
    void SelectNode(NodeId node)
    {
        m_frame->TreeView()->setCurrentIndex(m_frame->TreeModel()->IndexOf(node));
        QVERIFY(test::WaitIdle(*m_frame));
    }

    void ClickCheckBox(NodeId node)
    {
        CLeftTreeCtrl* view = m_frame->TreeView();
        const QModelIndex index = m_frame->TreeModel()->IndexOf(node);
        // An item below a collapsed parent has no place on screen, so the ancestors are expanded
        // first, from the parent up to the root. Scrolling comes next and the box is measured
        // last, since both steps move it.
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) view->expand(p);
        view->scrollTo(index);
        const QRect box = view->CheckBoxRect(index);
        QVERIFY(box.isValid());
        // Item views receive their mouse events on the viewport, and the box is given in its
        // coordinates. Clicking the middle of the box keeps the click away from the text, which
        // would select the node.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    }

    // Every node's shown check state is the model's state.
    void VerifyShownChecks()
    {
        for (NodeId id : AllNodes(Tree())) {
            const QModelIndex index = m_frame->TreeModel()->IndexOf(id);
            QCOMPARE(index.data(Qt::CheckStateRole).value<Qt::CheckState>(), ToQtCheckState(Tree().CheckState(id)));
        }
    }

private slots:
    void initTestCase()
    {
        // Stops with a clear reason when the sample has not been built; otherwise the scan would
        // fail later with a less telling message.
        QVERIFY2(QFile::exists(SamplePath()), "the sample mailbox is built by the sample_olm target");
        m_frame = std::make_unique<CMainFrame>(AppSettings{}, nullptr);
        m_frame->resize(1200, 800);
        m_frame->show();
        m_frame->OpenOlmFile(SamplePath());
        QVERIFY(test::WaitIdle(*m_frame));
    }

    void scanShowsTheMailboxAndItsStartFolder()
    {
        // value(0) gives an empty string when no message was shown, so a missing message fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(m_answers.Captions().value(0), QStringLiteral("Conversion Complete"));
        QCOMPARE(m_answers.Texts().value(0), QStringLiteral("Conversion completed successfully."));
        QCOMPARE(m_frame->CurrentState(), FrameState::MailboxShown);
        const NodeId root = Tree().Root();
        QCOMPARE(QString::fromStdString(Tree().Node(root).text), SamplePath());
        QCOMPARE(Tree().CheckState(root), kCheckChecked);
        VerifyShownChecks();

        // The start node (the last Inbox or Sent Mail built) is selected and its mails listed.
        const NodeId start = m_frame->State().m_hStartNode;
        // Checked before the id is used for the lookup of its items, as a mailbox without a
        // suitable folder would leave no start node.
        QVERIFY(start != kNoNode);
        QCOMPARE(m_frame->TreeModel()->NodeOf(m_frame->TreeView()->currentIndex()), start);
        const FolderItemList* items = FolderItemsOf(m_frame->State(), start);
        QVERIFY(items);
        QCOMPARE(m_frame->CurrentView(), int(kViewMail));
        QCOMPARE(m_frame->MailView()->Model().RowCountAll(), int(items->rows.size()));
        QCOMPARE(m_frame->StatusCountText(), QStringLiteral("ITEMS: %1").arg(items->rows.size()));
        QVERIFY(m_frame->CommandAction(kCmdLogReport)->isEnabled());
        QVERIFY(m_frame->CommandAction(kCmdSwitchReadingPane)->isEnabled());
        // A scanned mailbox can be saved.
        QVERIFY(m_frame->CommandAction(kCmdSave)->isEnabled());
    }

    void checkBoxClicksFollowTheTreeRules()
    {
        FolderTree& tree = Tree();
        const NodeId root = tree.Root();
        // Kept for the check at the end that a click on a box, unlike a click on the text, does
        // not select the node.
        const QModelIndex selectedBefore = m_frame->TreeView()->currentIndex();

        ClickCheckBox(root);  // checked -> unchecked, and the whole tree with it
        for (NodeId id : AllNodes(tree)) QCOMPARE(tree.CheckState(id), kCheckUnchecked);

        // A mailbox with several folders: ticking one folder makes the mailbox and the root partly checked.
        NodeId account = kNoNode;
        // At least two folders are needed: in a mailbox with one folder, ticking that folder would
        // leave nothing unticked and the mailbox could not be partly checked. If several mailboxes
        // fit, the last one is taken.
        for (NodeId child : tree.Node(root).children)
            if (tree.Node(child).children.size() >= 2) account = child;
        QVERIFY(account != kNoNode);
        const NodeId inbox = FindNode(tree, "Inbox", tree.Node(account).text);
        QVERIFY(inbox != kNoNode);
        QVERIFY(!tree.Node(inbox).children.empty());
        ClickCheckBox(inbox);
        QCOMPARE(tree.CheckState(inbox), kCheckChecked);
        for (NodeId child : tree.Node(inbox).children) QCOMPARE(tree.CheckState(child), kCheckChecked);
        QCOMPARE(tree.CheckState(account), kCheckPartly);
        QCOMPARE(tree.CheckState(root), kCheckPartly);
        VerifyShownChecks();

        // Unticking the last ticked child unticks its parent, and the ancestors follow up to the root.
        QCOMPARE(tree.Node(inbox).children.size(), std::size_t(1));
        const NodeId sub = tree.Node(inbox).children.front();
        ClickCheckBox(sub);
        QCOMPARE(tree.CheckState(sub), kCheckUnchecked);
        QCOMPARE(tree.CheckState(inbox), kCheckUnchecked);
        QCOMPARE(tree.CheckState(account), kCheckUnchecked);
        QCOMPARE(tree.CheckState(root), kCheckUnchecked);

        // Ticking the mailbox ticks its subtree; unticking one folder leaves the mailbox partly checked, and
        // a click on a partly checked node unticks its whole subtree.
        ClickCheckBox(account);
        QCOMPARE(tree.CheckState(sub), kCheckChecked);
        QCOMPARE(tree.CheckState(root), kCheckPartly);
        // The Inbox is fully checked at this point, so the click unticks it together with its
        // subfolder. The mailbox stays partly checked because its other folders are still ticked.
        ClickCheckBox(inbox);
        QCOMPARE(tree.CheckState(sub), kCheckUnchecked);
        QCOMPARE(tree.CheckState(account), kCheckPartly);
        ClickCheckBox(account);
        for (NodeId id : AllNodes(tree)) QCOMPARE(tree.CheckState(id), kCheckUnchecked);
        VerifyShownChecks();

        // Everything was unticked before, so this one click ticks the whole tree and hands it to
        // the later tests as this one found it.
        ClickCheckBox(root);
        for (NodeId id : AllNodes(tree)) QCOMPARE(tree.CheckState(id), kCheckChecked);
        // Clicks on boxes never move the selection.
        QCOMPARE(m_frame->TreeView()->currentIndex(), selectedBefore);
        QVERIFY(!m_frame->IsJobRunning());
    }

    void selectingFoldersListsTheirMails()
    {
        FolderTree& tree = Tree();
        // The name is compared as the UTF-8 bytes of the node text, so this also shows that a
        // folder name outside ASCII comes through the scan unchanged.
        const NodeId projects = FindNode(tree, "Проекты");
        QVERIFY(projects != kNoNode);
        SelectNode(projects);
        const FolderItemList* items = FolderItemsOf(m_frame->State(), projects);
        QVERIFY(items);
        QCOMPARE(m_frame->MailView()->Model().RowCountAll(), int(items->rows.size()));
        QCOMPARE(m_frame->StatusCountText(), QStringLiteral("ITEMS: %1").arg(items->rows.size()));
        // The title kept for the first item must appear as a subject in the visible list, which
        // shows that the rows belong to this folder and do not merely agree in number.
        QVERIFY(RowWithSubject(*m_frame->MailView(), QString::fromStdString(items->rows.front().title)).isValid());

        // A mailbox node has nothing of its own: the lists and the reading pane are emptied.
        const NodeId account = tree.Node(tree.Root()).children.front();
        SelectNode(account);
        QCOMPARE(m_frame->MailView()->Model().RowCountAll(), 0);
        QCOMPARE(m_frame->StatusCountText(), QStringLiteral("ITEMS: 0"));
        QVERIFY(m_frame->ReadingPane()->Subject().isEmpty());

        // Selecting the root changes nothing in the view area.
        const int view = m_frame->CurrentView();
        SelectNode(tree.Root());
        QCOMPARE(m_frame->CurrentView(), view);
        QVERIFY(!m_frame->IsJobRunning());
    }

    void selectingAMailShowsItInTheReadingPane()
    {
        FolderTree& tree = Tree();
        // More than one mailbox may have an Inbox, so the parent's text picks the one whose mails
        // are known here.
        const NodeId inbox = FindNode(tree, "Inbox", "alice@example.com");
        QVERIFY(inbox != kNoNode);
        SelectNode(inbox);
        CMailView* list = m_frame->MailView();
        const FolderItemList* items = FolderItemsOf(m_frame->State(), inbox);
        // The test depends on the contents of this folder: three mails, with the report at index 0
        // and the lunch mail at index 1 of the item list. The rows on screen may be sorted
        // otherwise, so they are found by subject.
        QVERIFY(items && items->rows.size() == 3);
        // The list and the pane both show the subject as written.
        const QModelIndex report = RowWithSubject(*list, QString::fromStdString(items->rows[0].title));
        QVERIFY(report.isValid());
        list->List()->setCurrentIndex(report);
        QVERIFY(test::WaitIdle(*m_frame));

        CReadingPaneFormView* pane = m_frame->ReadingPane();
        // The subject holds an ampersand and angle brackets. A pane that took it for markup would
        // lose "<figures>" or show it in another form.
        QCOMPARE(pane->Subject(), QStringLiteral("Quarterly report & <figures>"));
        QVERIFY2(pane->From().contains(QStringLiteral("carol@example.net")), qPrintable(pane->From()));
        QVERIFY2(pane->To().contains(QStringLiteral("alice"), Qt::CaseInsensitive), qPrintable(pane->To()));
        // HTML is rendered, not shown as markup.
        QVERIFY2(pane->BodyText().contains(QStringLiteral("the figures are attached.")), qPrintable(pane->BodyText()));
        QVERIFY(!pane->BodyText().contains(QStringLiteral("<b>")));
        QCOMPARE(pane->AttachmentNames(), (QStringList{QStringLiteral("figures.txt"), QStringLiteral("chart.png"),
                                                       QStringLiteral("report.pdf")}));
        QVERIFY(pane->AttachmentsShown());
        // `auto` makes a copy of the list. The window's own list changes when another mail is
        // selected, while the old paths are needed below to see that the files are gone.
        const auto extracted = m_frame->State().m_arrExtractedFiles;
        QCOMPARE(extracted.size(), std::size_t(3));
        QFile figures(QString::fromStdString(extracted.front()));
        QVERIFY(figures.open(QIODevice::ReadOnly));
        QCOMPARE(figures.readAll(), QByteArray("Q1: 10\nQ2: 12\nQ3: 15\n"));
        // Closed before the next mail is selected, so the test does not hold the file open when it
        // is due to be deleted.
        figures.close();

        // A plain-text mail is shown as text; the previous mail's attachment files are gone.
        const QModelIndex lunch = RowWithSubject(*list, QString::fromStdString(items->rows[1].title));
        QVERIFY(lunch.isValid());
        list->List()->setCurrentIndex(lunch);
        QVERIFY(test::WaitIdle(*m_frame));
        QCOMPARE(pane->Subject(), QStringLiteral("Lunch on Friday?"));
        QCOMPARE(pane->BodyText(), QStringLiteral("Shall we meet at noon?"));
        QVERIFY(!pane->AttachmentsShown());
        QVERIFY(!QFile::exists(QString::fromStdString(extracted.front())));
    }

    void mailBodiesLoadNothingFromOutside()
    {
        QTcpServer server;
        // No port is given, so the system picks a free one, and serverPort tells which one to put
        // into the address.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString remote = QStringLiteral("http://127.0.0.1:%1/track.png").arg(server.serverPort());
        QTemporaryDir outside;
        QFile secret(outside.filePath(QStringLiteral("secret.png")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("not for mail bodies");
        secret.close();

        MailPreview mail;
        mail.subject = QStringLiteral("Tracking");
        mail.isHtml = true;
        // The body refers to outside data three times: the stylesheet and the first image use the
        // server's address, the second image the local file. The script is there to see that its
        // text does not end up in the body shown.
        mail.body = QStringLiteral(
                        "<html><head><link rel=stylesheet href=\"%1\"><script>alert(1)</script></head>"
                        "<body><p>Hi</p><img src=\"%1\"><img src=\"file://%2\"></body></html>")
                        .arg(remote, secret.fileName());
        CReadingPaneFormView* pane = m_frame->ReadingPane();
        pane->ShowMail(mail);
        // Runs the event loop for a moment so that a load begun by the pane would have time to
        // reach the server before the checks.
        QTest::qWait(100);
        QVERIFY(!server.hasPendingConnections());
        // Blocks for up to 100 ms and returns false when nobody connects, which catches a
        // connection that arrives later than the check above.
        QVERIFY(!server.waitForNewConnection(100));
        QVERIFY(pane->Browser()->RefusedLoads() >= 2);
        QVERIFY(!pane->BodyText().contains(QStringLiteral("alert")));
        // Asks the browser widget for both images directly, so the refusal is also checked apart
        // from the layout of the body. An invalid QVariant means that no data was handed out.
        QVERIFY(!pane->Browser()->loadResource(QTextDocument::ImageResource, QUrl(remote)).isValid());
        QVERIFY(!pane->Browser()
                     ->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(secret.fileName()))
                     .isValid());
        pane->Clear();
    }

    void theListArrangesFiltersAndGroups()
    {
        const NodeId inbox = FindNode(Tree(), "Inbox", "alice@example.com");
        SelectNode(inbox);
        CMailView* view = m_frame->MailView();
        MailListModel& model = view->Model();
        const int all = model.RowCountAll();
        QVERIFY(all >= 2);

        // The menu is built without a parent, so nothing else would delete it; the scoped pointer
        // does so at the end of the test.
        QScopedPointer<QMenu> menu(view->BuildContextMenu(nullptr));
        const auto actions = menu->actions();
        // The actions of the columns come first and in column order, which is why kColDate can
        // serve as an index. Seven columns, one separator and the toggle make 9.
        QCOMPARE(actions.size(), 9);  // seven columns, a separator, the group toggle
        QVERIFY(actions.at(kColDate)->isChecked());

        view->RunArrangeCommand(kCmdArrangeSubject);
        QStringList subjects;
        // Lower case is used on both sides, so the order is compared without regard to case. In
        // plain character order "Zebra" would come before "apple".
        for (int r = 0; r < model.rowCount(); ++r) subjects << model.index(r, kColSubject).data().toString().toLower();
        QStringList sorted = subjects;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(subjects, sorted);

        // Grouping by subject: a group row per subject, the mails below; the setting is stored.
        view->RunArrangeCommand(kCmdShowInGroups);
        QVERIFY(model.Grouped());
        // The subjects in this folder all differ, so each mail gets a group of its own: three
        // mails give three group rows with one child each.
        QCOMPARE(model.rowCount(), all);
        QVERIFY(model.index(0, 0).data().toString().startsWith(QStringLiteral("Subject: ")));
        QCOMPARE(model.rowCount(model.index(0, 0)), 1);
        // Opens the settings file through an object of its own, so the value comes from what was
        // stored and not from the view's state.
        QSettings config(CRegistry::FileForKey(QString::fromLatin1(kConfigKeyPath)), QSettings::IniFormat);
        QCOMPARE(config.value(QStringLiteral("ShowInGroup")).toString(), QStringLiteral("1"));
        // The same command switches grouping off again. The filter check below counts top-level
        // rows as mails and would count groups otherwise.
        view->RunArrangeCommand(kCmdShowInGroups);
        QVERIFY(!model.Grouped());

        // The "<Search>" row filters by the text typed.
        QLineEdit* from = view->FilterEdit(kColFrom);
        QCOMPARE(from->placeholderText(), QStringLiteral("<Search>"));
        QTest::keyClicks(from, QStringLiteral("bob"));
        // Both limits matter: a filter that hides everything fails the first, one that does
        // nothing fails the second.
        QVERIFY(model.rowCount() >= 1 && model.rowCount() < all);
        for (int r = 0; r < model.rowCount(); ++r)
            QVERIFY(model.index(r, kColFrom).data().toString().contains(QStringLiteral("Bob"), Qt::CaseInsensitive));
        from->clear();
        QCOMPARE(model.rowCount(), all);
        // Returns to the arrangement by date, the one that was ticked in the menu when this test
        // began.
        view->RunArrangeCommand(kCmdArrangeDate);
    }

    void logReportSavesTheTextFormat()
    {
        CLogReportDlg dlg(m_frame.get(), ProcessLog());
        QVERIFY(dlg.SaveButton()->isEnabled());
        // The blank at the end of the product line is part of the text and appears again in the
        // saved file's first line.
        QCOMPARE(dlg.List()->topLevelItem(0)->text(0), QStringLiteral("Korvale Converter for OLM "));
        QCOMPARE(dlg.List()->topLevelItem(1)->text(0), QStringLiteral("Source File Location:"));
        QCOMPARE(dlg.List()->topLevelItem(1)->text(2), SamplePath());

        QTemporaryDir dir;
        // The name is given without an extension, and the file is expected under the same name
        // with ".txt" added, here as scan-log.txt.
        const QString chosen = dir.filePath(QStringLiteral("scan-log"));
        QVERIFY(dlg.SaveTo(chosen));
        QFile saved(chosen + QStringLiteral(".txt"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        // The saved file must equal the formatted log byte for byte. It is read without the Text
        // flag, so the CR LF line ends are compared as they stand.
        QCOMPARE(text, QByteArray::fromStdString(FormatLogText(ProcessLog().Rows())));
        QVERIFY(
            text.startsWith("Item Type: Korvale Converter for OLM \r\n\r\nItem Type: Source File Location:\r\n\r\n"
                            "Description: "));
        QCOMPARE(m_answers.LastText(), QStringLiteral("Log information saved at: ") + saved.fileName());

        // The folder does not exist, so the file cannot be created. SaveTo must return false and
        // tell the user, instead of reporting a saved file.
        QVERIFY(!dlg.SaveTo(dir.filePath(QStringLiteral("missing/folder/log.txt"))));
        QCOMPARE(m_answers.LastText(), QStringLiteral("File can't be opened"));

        // A log without rows leaves nothing to save, so the button must be disabled from the
        // start.
        LogReport empty;
        CLogReportDlg emptyDlg(m_frame.get(), empty);
        QVERIFY(!emptyDlg.SaveButton()->isEnabled());
    }

    void handOffFileStartsTheScanOnce()
    {
        const QString handOff = CMainFrame::HandOffPath();
        QFile file(handOff);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The path is escaped because it stands inside XML; an ampersand in a folder name, for
        // example, has to be written as &amp; to be read back as the same path.
        file.write("<Details><FilePath>" + SamplePath().toHtmlEscaped().toUtf8() + "</FilePath></Details>");
        file.close();
        // Clears the messages of earlier tests, so the first text checked below comes from the
        // scan started here.
        m_answers.Reset();
        m_frame->RunCommand(kCmdSelectOlm);
        QVERIFY(test::WaitIdle(*m_frame));
        // The file must be gone after it has been used, otherwise the next run of the command
        // would find it and scan the same mailbox again.
        QVERIFY(!QFile::exists(handOff));
        QCOMPARE(m_answers.Texts().value(0), QStringLiteral("Conversion completed successfully."));
        QCOMPARE(QString::fromStdString(m_frame->State().m_strOlmPath), SamplePath());
    }

    // Has to stay the last test, since the window shared by the class is closed at its end. The
    // first answer refuses, so close returns false and the window stays visible; the second
    // agrees.
    void exitAsksFirst()
    {
        m_answers.Reset();
        m_answers.QueueAnswer(false);
        QVERIFY(!m_frame->close());
        QVERIFY(m_frame->isVisible());
        QCOMPARE(m_answers.Captions().value(0), QStringLiteral("Exit"));
        QCOMPARE(m_answers.Texts().value(0), QStringLiteral("Do you want to exit Korvale Converter for OLM?"));
        m_answers.QueueAnswer(true);
        QVERIFY(m_frame->close());
    }
};

// Creates the QApplication before the test object and its window, then runs the slots in order.
QTEST_MAIN(MainFrameTest)
#include "test_mainframe.moc"

// Filter dialog: the controls show the current filter fields; "Add to List" checks each address,
// "Next" writes everything back through the save core's filter rules.
#include "save/dialogs/SaveFilterDlg.h"

#include "app/DesktopOpen.h"
#include "app/MessageDlg.h"
#include "items/OleDate.h"
#include "save/core/SaveFilters.h"
#include "save/core/SaveSettings.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvale {

// Lets the user edit the filter of the current save. The constructor loads the stored fields into
// the controls, and OnNext hands the controls' state to ApplyFilterChoices, which can refuse the
// date range and so keep the dialog open. Auto split goes its own way: each toggle writes it to
// the settings, so it holds even if the dialog is then cancelled. Dates are stored as OLE day
// numbers, so 1 January 2024 is 45292.0, and 0.0 means no date, which is also the result for a day
// that cannot be converted.
double OleDateOfDay(const QDate& day)
{
    OleDateParts parts;
    parts.year = day.year();
    parts.month = day.month();
    parts.day = day.day();
    const OleDateValue value = OleDateFromParts(parts);
    return value.IsValid() ? value.value : 0.0;
}

namespace {

// The way back from a stored date to a picker. Any time of day is dropped, and a value that cannot
// be converted gives a null QDate.
QDate DayOfOleDate(double value)
{
    OleDateValue date;
    date.value = value;
    const auto parts = OleDateToParts(date);
    return parts ? QDate(parts->year, parts->month, parts->day) : QDate();
}

}  // namespace

// Keeps a reference to the settings, which must outlive the dialog. The order matters: widgets
// first, then the stored values, then the handlers that act on them.
CSaveFilterDlg::CSaveFilterDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context)
    : QDialog(parent), m_settings(settings), m_context(context)
{
    setObjectName(QStringLiteral("CSaveFilterDlg"));
    setWindowTitle(tr("Apply Filter"));

    auto* split = new QGroupBox(tr("Auto Split"), this);
    m_autoSplit = new QCheckBox(tr("Auto split PST file"), split);
    m_autoSplit->setObjectName(QStringLiteral("AutoSplit"));
    (new QVBoxLayout(split))->addWidget(m_autoSplit);

    auto* exclude = new QGroupBox(tr("Exclude"), this);
    m_junk = new QCheckBox(tr("'Junk E-Mail' Folder"), exclude);
    m_junk->setObjectName(QStringLiteral("ExcludeJunk"));
    m_deleted = new QCheckBox(tr("'Deleted Items' Folder"), exclude);
    m_deleted->setObjectName(QStringLiteral("ExcludeDeleted"));
    auto* excludeLayout = new QHBoxLayout(exclude);
    excludeLayout->addWidget(m_junk);
    excludeLayout->addWidget(m_deleted);

    auto* range = new QGroupBox(tr("Save Data Within Date Range"), this);
    // Builds one end of the range. The members are passed as references to pointers, so the lambda
    // sets them directly; "After" names the picker and "AfterBox" its check box.
    auto makePicker = [range](QCheckBox*& box, QDateEdit*& picker, const QString& name) {
        box = new QCheckBox(range);
        box->setObjectName(name + QStringLiteral("Box"));
        picker = new QDateEdit(QDate::currentDate(), range);
        picker->setObjectName(name);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        // Matches the unticked box. The toggled connection below keeps the two in step from here
        // on, also when the stored dates are loaded further down.
        picker->setEnabled(false);
        connect(box, &QCheckBox::toggled, picker, &QWidget::setEnabled);
    };
    makePicker(m_afterOn, m_after, QStringLiteral("After"));
    makePicker(m_beforeOn, m_before, QStringLiteral("Before"));
    auto* rangeLayout = new QGridLayout(range);
    rangeLayout->addWidget(new QLabel(tr("From"), range), 0, 0);
    rangeLayout->addWidget(m_afterOn, 0, 1);
    rangeLayout->addWidget(m_after, 0, 2);
    rangeLayout->addWidget(new QLabel(tr("To"), range), 0, 3);
    rangeLayout->addWidget(m_beforeOn, 0, 4);
    rangeLayout->addWidget(m_before, 0, 5);
    rangeLayout->setColumnStretch(2, 1);
    rangeLayout->setColumnStretch(5, 1);

    auto* senders = new QGroupBox(tr("Ignore Mails From Senders"), this);
    m_sender = new QLineEdit(senders);
    m_sender->setObjectName(QStringLiteral("SenderEdit"));
    m_add = new QPushButton(tr("Add to List"), senders);
    m_add->setObjectName(QStringLiteral("AddToList"));
    m_senders = new QTreeWidget(senders);
    m_senders->setObjectName(QStringLiteral("SenderList"));
    m_senders->setRootIsDecorated(false);
    m_senders->setHeaderLabels({tr("Email Address")});
    // Multiplied before dividing, to keep the integer arithmetic exact: a scale of 150 gives 41250
    // / 100 = 412 pixels.
    m_senders->setColumnWidth(0, 275 * context.displayScale / 100);
    auto* senderLayout = new QGridLayout(senders);
    senderLayout->addWidget(new QLabel(tr("Specify senders to be excluded from all mailboxes"), senders), 0, 0, 1, 2);
    senderLayout->addWidget(m_sender, 1, 0);
    senderLayout->addWidget(m_add, 1, 1);
    senderLayout->addWidget(m_senders, 2, 0, 1, 2);

    m_help = new QToolButton(this);
    m_help->setObjectName(QStringLiteral("FilterHelp"));
    m_help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_help->setIconSize(QSize(16, 16) * context.displayScale / 100);
    m_help->setToolTip(tr("Click here to see details."));
    m_next = new QPushButton(tr("Next"), this);
    m_next->setObjectName(QStringLiteral("NextButton"));
    m_next->setDefault(false);
    // Return in the address field adds a sender, so "Next" must not become the default button,
    // which would answer the same key.
    m_next->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_help);
    bottom->addStretch(1);
    bottom->addWidget(m_next);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
    layout->addWidget(exclude);
    layout->addWidget(range);
    layout->addWidget(senders, 1);
    layout->addLayout(bottom);

    // The dialog shows the fields as they were set last in this save.
    const SaveFilter& f = m_settings.filter;
    // Set before the toggled handler is connected, so showing the stored value does not write it
    // back.
    m_autoSplit->setChecked(m_settings.autoSplit);
    m_junk->setChecked(f.excludeJunk);
    m_deleted->setChecked(f.excludeDeleted);
    // 0.0 means no limit on this side: the box stays clear and the disabled picker keeps today's
    // date.
    if (f.startDate != 0.0) {
        m_after->setDate(DayOfOleDate(f.startDate));
        m_afterOn->setChecked(true);
    }
    if (f.endDate != 0.0) {
        m_before->setDate(DayOfOleDate(f.endDate));
        m_beforeOn->setChecked(true);
    }
    // The filter stores bare addresses without a tick state, so each one comes back ticked.
    for (const std::string& address : f.senders) AddSenderRow(QString::fromStdString(address), true);

    // "Auto split PST file" takes effect at once and is kept from one save to the next.
    connect(m_autoSplit, &QCheckBox::toggled, this, [this](bool on) { m_settings.autoSplit = on; });
    connect(m_add, &QPushButton::clicked, this, &CSaveFilterDlg::OnAddToList);
    connect(m_sender, &QLineEdit::returnPressed, this, &CSaveFilterDlg::OnAddToList);
    connect(m_next, &QPushButton::clicked, this, &CSaveFilterDlg::OnNext);
    connect(m_help, &QToolButton::clicked, this, [this] {
        if (m_context.filterHelp.isEmpty())
            ShowMessage(this, windowTitle(), tr("No help page is set for this installation."), kIconNotice, true);
        else
            OpenWithDesktop(this, m_context.filterHelp, windowTitle());
    });
}

// Appends a row without looking for the same address in the list. The tree owns the item from its
// construction, so nothing here deletes it.
void CSaveFilterDlg::AddSenderRow(const QString& address, bool ticked)
{
    auto* item = new QTreeWidgetItem(m_senders, {address});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

// One entry may hold several addresses, which SplitSenderInput sorts into accepted and rejected
// ones. Two accepted and one rejected give two new rows and one warning.
void CSaveFilterDlg::OnAddToList()
{
    const QString text = m_sender->text();
    if (text.isEmpty()) return;
    const SenderInput input = SplitSenderInput(text.toStdString());
    for (const std::string& address : input.accepted) AddSenderRow(QString::fromStdString(address), true);
    const QString invalid = tr("Email address is invalid, Please re-enter email.");
    for (std::size_t i = 0; i < input.rejected.size(); ++i) ShowMessage(this, invalid, invalid, kIconWarning, true);
    // Clears the rejected text too, so a mistyped address has to be entered again.
    m_sender->clear();
}

// Collects the state of all controls and applies it in one call. Dates and senders reach the
// filter only through here, so closing the dialog another way leaves it as it was.
void CSaveFilterDlg::OnNext()
{
    std::vector<SenderRow> rows;
    for (int i = 0; i < m_senders->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_senders->topLevelItem(i);
        // Unticked rows are passed along with their state, leaving it to the filter rules what to
        // do with them.
        rows.push_back({item->text(0).toStdString(), item->checkState(0) == Qt::Checked});
    }
    // The box decides, not the picker, which holds a date even while disabled.
    const double after = m_afterOn->isChecked() ? OleDateOfDay(m_after->date()) : 0.0;
    const double before = m_beforeOn->isChecked() ? OleDateOfDay(m_before->date()) : 0.0;
    if (ApplyFilterChoices(m_settings.filter, m_junk->isChecked(), m_deleted->isChecked(), after, before, rows) ==
        FilterChoiceResult::kBadDateRange) {
        ShowMessage(this, tr("Select start date smaller than end date."), tr("Please select valid date range."),
                    kIconWarning, true);
        // The dialog stays open with its entries intact, so the user can correct the dates and
        // press "Next" again.
        return;
    }
    accept();
}

void CSaveFilterDlg::showEvent(QShowEvent* event)
{
    CenterOnOwnerWindow(this);
    QDialog::showEvent(event);
}

}  // namespace korvale

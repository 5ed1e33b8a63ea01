// The message dialog: one modal window for notices, questions, warnings and errors.
#include "app/MessageDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace korvale {

CStartStopDlg::CStartStopDlg(QWidget* parent, const QString& caption, const QString& text, int iconKind,
                             bool singleButton)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CStartStopDlg"));
    setWindowTitle(caption);
    setModal(true);
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
    switch (iconKind) {
        case kIconQuestion: pixmap = QStyle::SP_MessageBoxQuestion; break;
        case kIconWarning: pixmap = QStyle::SP_MessageBoxWarning; break;
        case kIconError: pixmap = QStyle::SP_MessageBoxCritical; break;
        default: break;
    }
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(pixmap).pixmap(48, 48));
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("MessageText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMinimumWidth(320);

    auto* buttons = new QDialogButtonBox(this);
    if (singleButton) {
        QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("OkButton"));
        connect(ok, &QPushButton::clicked, this, [this] {
            m_nDialogAnswer = kAnswerYes;
            accept();
        });
    } else {
        QPushButton* yes = buttons->addButton(tr("Yes"), QDialogButtonBox::YesRole);
        QPushButton* no = buttons->addButton(tr("No"), QDialogButtonBox::NoRole);
        yes->setObjectName(QStringLiteral("YesButton"));
        no->setObjectName(QStringLiteral("NoButton"));
        connect(yes, &QPushButton::clicked, this, [this] {
            m_nDialogAnswer = kAnswerYes;
            accept();
        });
        connect(no, &QPushButton::clicked, this, [this] {
            m_nDialogAnswer = kAnswerNo;
            reject();
        });
    }
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QString CStartStopDlg::Text() const { return m_text->text(); }

void CenterOnOwnerWindow(QWidget* dialog)
{
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible()) return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    if (const QScreen* screen = owner->screen()) {
        // Keep the whole dialog on the owner's screen.
        const QRect area = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    }
    dialog->move(frame.topLeft());
}

void CStartStopDlg::showEvent(QShowEvent* event)
{
    CenterOnOwnerWindow(this);
    QDialog::showEvent(event);
}

int ShowMessage(QWidget* parent, const QString& caption, const QString& text, int iconKind, bool singleButton)
{
    // A heap object: the parent may be deleted while the dialog's event loop runs, and a parent
    // deletes its children (a dialog on the stack would be freed a second time).
    QPointer<CStartStopDlg> dlg = new CStartStopDlg(parent, caption, text, iconKind, singleButton);
    dlg->exec();
    if (!dlg) return kAnswerNo;
    const int answer = dlg->Answer() == kAnswerYes ? kAnswerYes : kAnswerNo;
    delete dlg.data();
    return answer;
}

}  // namespace korvale

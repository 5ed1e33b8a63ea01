// CStartStopDlg: the one message dialog of the program (caption, text, icon kind, Yes/No or a single OK).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace korvale {

// Icon kinds of the call sites.
enum MessageIcon : int { kIconNotice = 1, kIconQuestion = 2, kIconWarning = 3, kIconError = 4 };
// Answers, as m_nDialogAnswer holds them.
enum MessageAnswer : int { kAnswerOpen = -1, kAnswerYes = 1, kAnswerNo = 2 };

class CStartStopDlg : public QDialog {
    Q_OBJECT
public:
    CStartStopDlg(QWidget* parent, const QString& caption, const QString& text, int iconKind, bool singleButton);
    int Answer() const { return m_nDialogAnswer; }
    QString Text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text = nullptr;
    int m_nDialogAnswer = kAnswerOpen;
};

// Puts `dialog` in the middle of the window it belongs to (its parent's top-level window), on that
// window's screen; dialogs call it when they are shown, so none opens in a corner over the ribbon.
void CenterOnOwnerWindow(QWidget* dialog);

// Shows the dialog modally and returns its answer (1 Yes or OK, 2 No; 2 when closed without a choice).
int ShowMessage(QWidget* parent, const QString& caption, const QString& text, int iconKind, bool singleButton);

}  // namespace korvale

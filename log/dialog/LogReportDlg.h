// CLogReportDlg, "Log Report": the rows of the process log in a list, and "Save Log" to a text file.
#pragma once

#include "log/core/LogReport.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QTreeWidget;

namespace korvale {

class CLogReportDlg : public QDialog {
    Q_OBJECT
public:
    // A row as the user reads it: the labels, kinds and outcomes the jobs write (in English) in the
    // user's language, and the time stamps in the user's locale. Subjects, names and paths stay as
    // they are.
    static LogHeader TranslatedRow(const LogHeader& row);
    static LogLabels TranslatedLabels();

    CLogReportDlg(QWidget* parent, const LogReport& log);

    QTreeWidget* List() const { return m_list; }
    QPushButton* SaveButton() const { return m_save; }
    // Writes the list to `chosenName` (".txt" added when it does not end so) and reports where;
    // false when the file cannot be created (reported too).
    bool SaveTo(const QString& chosenName);
    // The file chooser "Save Log" uses; replaceable so a test can answer it.
    std::function<QString(QWidget*)> m_chooseFile;

private:
    void OnSaveLog();

    std::vector<LogHeader> m_rows;  // as translated for the user
    QTreeWidget* m_list = nullptr;
    QPushButton* m_save = nullptr;
};

}  // namespace korvale

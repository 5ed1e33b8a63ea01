// CSaveFileDlg, "Save File": the kind of output (new PST, existing Outlook profile or PST, Microsoft 365,
// or one file per mail in another format), with a description of the option chosen.
#pragma once

#include "save/dialogs/SaveDialogContext.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korvale {

struct SaveSettings;

class CSaveFileDlg : public QDialog {
    Q_OBJECT
public:
    enum Option { kSaveAsPst = 0, kExportToProfile, kExportToM365, kOtherFormats, kOptionCount };

    CSaveFileDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context);

    QRadioButton* OptionButton(int option) const { return m_options[option]; }
    QComboBox* FormatList() const { return m_formats; }
    QPushButton* NextButton() const { return m_next; }
    QString Heading() const;
    QString Description() const;
    QString Note() const;
    QLabel* RegisterLink() const { return m_link; }
    int CheckedOption() const { return m_nOption; }

    void ChooseOption(int option);
    void OnNext();

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowDescription();

    SaveSettings& m_settings;
    SaveDialogContext m_context;
    QRadioButton* m_options[kOptionCount] = {};
    QComboBox* m_formats = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_link = nullptr;
    int m_nOption = kSaveAsPst;
};

}  // namespace korvale

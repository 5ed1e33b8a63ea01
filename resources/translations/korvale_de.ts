<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="19"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="63"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="66"/>
        <source>Log Report</source>
        <translation>Protokollbericht</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Item Type</source>
        <translation>Elementtyp</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Attachment</source>
        <translation>Anlage</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="39"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="51"/>
        <source>Save Log</source>
        <translation>Protokoll speichern</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="51"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>Protokolldatei (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="63"/>
        <source>File can&apos;t be opened</source>
        <translation>Die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="66"/>
        <source>Log information saved at: </source>
        <translation>Protokollinformationen gespeichert unter: </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="79"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Suchen&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="128"/>
        <source>Arrange by %1</source>
        <translation>Anordnen nach %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="135"/>
        <source>Show in Groups</source>
        <translation>In Gruppen anzeigen</translation>
    </message>
</context>
<context>
    <name>korvale::CMainFrame</name>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="98"/>
        <location filename="../../shell/MainFrame.cpp" line="431"/>
        <source>Total Items:</source>
        <translation>Elemente insgesamt:</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="371"/>
        <source>Korvale Converter for OLM</source>
        <translation>Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="373"/>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>Select OLM Mailbox</source>
        <translation>OLM-Postfach auswählen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <source>Save Converted Mailbox</source>
        <translation>Konvertiertes Postfach speichern</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <location filename="../../shell/MainFrame.cpp" line="881"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="376"/>
        <source>Switch Reading Pane</source>
        <translation>Lesebereich umschalten</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>Log Report</source>
        <translation>Protokollbericht</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <location filename="../../shell/MainFrame.cpp" line="848"/>
        <source>Update Wizard</source>
        <translation>Update-Assistent</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Help Topics</source>
        <translation>Hilfethemen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="380"/>
        <source>Knowledgebase</source>
        <translation>Wissensdatenbank</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="381"/>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="382"/>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="383"/>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>Work Week</source>
        <translation>Arbeitswoche</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="387"/>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="388"/>
        <source>Go to Date</source>
        <translation>Gehe zu Datum</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 Farbig</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="390"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Dunkelgrau</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="391"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Weiß</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="392"/>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="393"/>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="394"/>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="395"/>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="396"/>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="401"/>
        <source>View Log Report</source>
        <translation>Protokollbericht anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="402"/>
        <source>View Help Topics</source>
        <translation>Hilfethemen anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="403"/>
        <source>View Support Section</source>
        <translation>Supportbereich anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="404"/>
        <source>View Knowledgebase Section</source>
        <translation>Wissensdatenbank anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="406"/>
        <source>Main Menu</source>
        <translation>Hauptmenü</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>Tools</source>
        <translation>Extras</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="408"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="413"/>
        <source>GoTo</source>
        <translation>Gehe zu</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="414"/>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="415"/>
        <source>Change Language</source>
        <translation>Sprache ändern</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="416"/>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="419"/>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="492"/>
        <source>ITEMS: %1</source>
        <translation>ELEMENTE: %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="492"/>
        <source>ITEMS: 0</source>
        <translation>ELEMENTE: 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="720"/>
        <source>Stop Process</source>
        <translation>Vorgang anhalten</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="720"/>
        <source>Process aborted by the user.</source>
        <translation>Vorgang vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="731"/>
        <location filename="../../shell/MainFrame.cpp" line="736"/>
        <source>Conversion Complete</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="731"/>
        <source>Conversion completed successfully.</source>
        <translation>Die Konvertierung wurde erfolgreich abgeschlossen.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="736"/>
        <source>No Data Found.</source>
        <translation>Keine Daten gefunden.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="849"/>
        <source>No update address is set, so no update can be looked for. This version is the latest one available to you.</source>
        <translation>Es ist keine Update-Adresse festgelegt, daher kann nicht nach Updates gesucht werden. Diese Version ist die neueste, die Ihnen zur Verfügung steht.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="875"/>
        <source>About Korvale Converter for OLM</source>
        <translation>Über Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="876"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, Version %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="881"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>Möchten Sie Korvale Converter for OLM beenden?</translation>
    </message>
</context>
<context>
    <name>korvale::CProgressControlDlg</name>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="20"/>
        <source>Korvale Converter for OLM</source>
        <translation>Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="39"/>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="57"/>
        <location filename="../../shell/ProgressDlg.cpp" line="143"/>
        <source>Please wait while loading item....</source>
        <translation>Bitte warten, das Element wird geladen....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="71"/>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="81"/>
        <source>Processed %1 of %2 KB</source>
        <translation>%1 von %2 KB verarbeitet</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="90"/>
        <source>Processing file step 1 of 3....</source>
        <translation>Datei wird verarbeitet, Schritt 1 von 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="95"/>
        <source>Processing tree Step 2 of 3....</source>
        <translation>Ordnerbaum wird verarbeitet, Schritt 2 von 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="100"/>
        <source>Processing headers Step 3 of 3....</source>
        <translation>Kopfzeilen werden verarbeitet, Schritt 3 von 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="144"/>
        <location filename="../../shell/ProgressDlg.cpp" line="158"/>
        <source>Processing Folder:</source>
        <translation>Ordner in Bearbeitung:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="145"/>
        <location filename="../../shell/ProgressDlg.cpp" line="159"/>
        <source>Mail Subject:</source>
        <translation>Betreff der E-Mail:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="157"/>
        <source>Mailbox Name:</source>
        <translation>Name des Postfachs:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="167"/>
        <source>Please wait while loading items....</source>
        <translation>Bitte warten, die Elemente werden geladen....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="176"/>
        <source>Stop Process</source>
        <translation>Vorgang anhalten</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="177"/>
        <source>The process can&apos;t be resumed from current stage.

Do you want to stop it?</source>
        <translation>Der Vorgang kann an dieser Stelle nicht fortgesetzt werden.

Möchten Sie ihn anhalten?</translation>
    </message>
</context>
<context>
    <name>korvale::CReadingPaneFormView</name>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="104"/>
        <location filename="../../preview/ReadingPane.cpp" line="109"/>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="105"/>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="106"/>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="107"/>
        <source>Cc:</source>
        <translation>Cc:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="108"/>
        <source>Attachments:</source>
        <translation>Anlagen:</translation>
    </message>
</context>
<context>
    <name>korvale::CStartRecoveryDlg</name>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="44"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="147"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="248"/>
        <source>Select OLM File</source>
        <translation>OLM-Datei auswählen</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="46"/>
        <source>Click &apos;Browse&apos; to select the mailbox.

Click &apos;Find&apos; to find mailbox database, if you are not aware of its location.</source>
        <translation>Klicken Sie auf „Durchsuchen“, um das Postfach auszuwählen.

Klicken Sie auf „Suchen“, um die Postfachdatenbank zu finden, wenn Sie ihren Speicherort nicht kennen.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="52"/>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="53"/>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="57"/>
        <source>File Path</source>
        <translation>Dateipfad</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="57"/>
        <source>File Size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="67"/>
        <source>Clear List</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="68"/>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="69"/>
        <source>Convert</source>
        <translation>Konvertieren</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="147"/>
        <source>OLM File (*.OLM *.olm)</source>
        <translation>OLM-Datei (*.OLM *.olm)</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="153"/>
        <source>Select file path</source>
        <translation>Pfad auswählen</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="210"/>
        <source>Find Complete</source>
        <translation>Suche abgeschlossen</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <source>Find process complete. %1 OLM files were found.</source>
        <translation>Suche abgeschlossen. %1 OLM-Dateien wurden gefunden.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="210"/>
        <source>No OLM files found.</source>
        <translation>Keine OLM-Dateien gefunden.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="224"/>
        <source>Stop Process</source>
        <translation>Vorgang anhalten</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="224"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="275"/>
        <source>Do you want to stop the current process?</source>
        <translation>Möchten Sie den laufenden Vorgang anhalten?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="249"/>
        <source>Previous scan results will be lost.
Do you want to scan the newly selected OLM mailbox?</source>
        <translation>Die Ergebnisse der vorherigen Analyse gehen verloren.
Möchten Sie das neu ausgewählte OLM-Postfach analysieren?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="263"/>
        <source>Select OLM Mailbox</source>
        <translation>OLM-Postfach auswählen</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="263"/>
        <source>Select an OLM file.</source>
        <translation>Wählen Sie eine OLM-Datei aus.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="274"/>
        <source>Korvale Converter for OLM</source>
        <translation>Korvale Converter for OLM</translation>
    </message>
</context>
<context>
    <name>korvale::CStartStopDlg</name>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="38"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="42"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="43"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>korvale::MailListModel</name>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="74"/>
        <source>Importance</source>
        <translation>Wichtigkeit</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="75"/>
        <source>Message Type</source>
        <translation>Nachrichtentyp</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="76"/>
        <location filename="../../preview/MailListModel.cpp" line="141"/>
        <source>Attachment</source>
        <translation>Anlage</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="77"/>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="78"/>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="79"/>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="80"/>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="139"/>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="140"/>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="201"/>
        <location filename="../../preview/MailListModel.cpp" line="205"/>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>korvale::CCalendarPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="163"/>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="164"/>
        <source>Location:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="165"/>
        <source>Start Time:</source>
        <translation>Beginn:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="166"/>
        <source>End Time:</source>
        <translation>Ende:</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarView</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="122"/>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="123"/>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>korvale::CGoToDateDlg</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="139"/>
        <source>GO to Date</source>
        <translation>Gehe zu Datum</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="140"/>
        <source>Date :</source>
        <translation>Datum:</translation>
    </message>
</context>
<context>
    <name>korvale::CItemPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="63"/>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="150"/>
        <source>Attachments:</source>
        <translation>Anlagen:</translation>
    </message>
</context>
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="164"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="167"/>
        <source>Log Report</source>
        <translation>Protokollbericht</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Item Type</source>
        <translation>Elementtyp</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="109"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Attachment</source>
        <translation>Anlage</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="108"/>
        <source>Item Type:</source>
        <translation>Elementtyp:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="110"/>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="111"/>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="140"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="152"/>
        <source>Save Log</source>
        <translation>Protokoll speichern</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="152"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>Protokolldatei (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="164"/>
        <source>File can&apos;t be opened</source>
        <translation>Die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="167"/>
        <source>Log information saved at: </source>
        <translation>Protokollinformationen gespeichert unter: </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="118"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Suchen&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="166"/>
        <source>Arrange by %1</source>
        <translation>Anordnen nach %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="173"/>
        <source>Show in Groups</source>
        <translation>In Gruppen anzeigen</translation>
    </message>
</context>
<context>
    <name>korvale::CMainFrame</name>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="100"/>
        <location filename="../../shell/MainFrame.cpp" line="423"/>
        <location filename="../../shell/MainFrameViews.cpp" line="246"/>
        <location filename="../../shell/MainFrameViews.cpp" line="280"/>
        <source>Total Items:</source>
        <translation>Elemente insgesamt:</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="366"/>
        <source>Korvale Converter for OLM</source>
        <translation>Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="368"/>
        <location filename="../../shell/MainFrame.cpp" line="393"/>
        <location filename="../../shell/MainFrame.cpp" line="564"/>
        <source>Select OLM Mailbox</source>
        <translation>OLM-Postfach auswählen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="369"/>
        <source>Save Converted Mailbox</source>
        <translation>Konvertiertes Postfach speichern</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="370"/>
        <location filename="../../shell/MainFrame.cpp" line="915"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="371"/>
        <source>Switch Reading Pane</source>
        <translation>Lesebereich umschalten</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="372"/>
        <source>Log Report</source>
        <translation>Protokollbericht</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="373"/>
        <location filename="../../shell/MainFrame.cpp" line="874"/>
        <location filename="../../shell/MainFrame.cpp" line="878"/>
        <source>Update Wizard</source>
        <translation>Update-Assistent</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <location filename="../../shell/MainFrame.cpp" line="885"/>
        <location filename="../../shell/MainFrame.cpp" line="888"/>
        <source>Help Topics</source>
        <translation>Hilfethemen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="150"/>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <source>Knowledgebase</source>
        <translation>Wissensdatenbank</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="152"/>
        <location filename="../../shell/MainFrame.cpp" line="376"/>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Work Week</source>
        <translation>Arbeitswoche</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="380"/>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="381"/>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="382"/>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="383"/>
        <source>Go to Date</source>
        <translation>Gehe zu Datum</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 Farbig</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Dunkelgrau</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Weiß</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="394"/>
        <source>View Log Report</source>
        <translation>Protokollbericht anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="395"/>
        <source>View Help Topics</source>
        <translation>Hilfethemen anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="396"/>
        <source>View Support Section</source>
        <translation>Supportbereich anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="397"/>
        <source>View Knowledgebase Section</source>
        <translation>Wissensdatenbank anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="399"/>
        <source>Main Menu</source>
        <translation>Hauptmenü</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>Tools</source>
        <translation>Extras</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="401"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="406"/>
        <source>GoTo</source>
        <translation>Gehe zu</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="408"/>
        <source>Change Language</source>
        <translation>Sprache ändern</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="409"/>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="412"/>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="482"/>
        <source>ITEMS: %1</source>
        <translation>ELEMENTE: %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="482"/>
        <source>ITEMS: 0</source>
        <translation>ELEMENTE: 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="564"/>
        <source>The file no longer exists:

%1</source>
        <translation>Die Datei ist nicht mehr vorhanden:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="754"/>
        <source>Stop Process</source>
        <translation>Vorgang anhalten</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="754"/>
        <source>Process aborted by the user.</source>
        <translation>Vorgang vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="765"/>
        <location filename="../../shell/MainFrame.cpp" line="770"/>
        <source>Conversion Complete</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="765"/>
        <source>Conversion completed successfully.</source>
        <translation>Die Konvertierung wurde erfolgreich abgeschlossen.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="770"/>
        <source>No Data Found.</source>
        <translation>Keine Daten gefunden.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="874"/>
        <source>No update address is set, so no update can be looked for.</source>
        <translation>Es ist keine Update-Adresse festgelegt, daher kann nicht nach Updates gesucht werden.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="885"/>
        <source>No help page is set for this installation.</source>
        <translation>Für diese Installation ist keine Hilfeseite festgelegt.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="894"/>
        <source>No address is set for this page.</source>
        <translation>Für diese Seite ist keine Adresse festgelegt.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="900"/>
        <source>This address is not a web page and is not opened:

%1</source>
        <translation>Diese Adresse ist keine Webseite und wird nicht geöffnet:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="909"/>
        <source>About Korvale Converter for OLM</source>
        <translation>Über Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="910"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, Version %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="915"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>Möchten Sie Korvale Converter for OLM beenden?</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameViews.cpp" line="158"/>
        <source>On My Computer</source>
        <translation>Auf meinem Computer</translation>
    </message>
</context>
<context>
    <name>korvale::CNotesPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="216"/>
        <source>Notes</source>
        <translation>Notizen</translation>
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
        <location filename="../../shell/ProgressDlg.cpp" line="150"/>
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
        <location filename="../../shell/ProgressDlg.cpp" line="151"/>
        <location filename="../../shell/ProgressDlg.cpp" line="162"/>
        <source>Processing Folder:</source>
        <translation>Ordner in Bearbeitung:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="152"/>
        <location filename="../../shell/ProgressDlg.cpp" line="163"/>
        <source>Mail Subject:</source>
        <translation>Betreff der E-Mail:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="161"/>
        <source>Mailbox Name:</source>
        <translation>Name des Postfachs:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="171"/>
        <source>Please wait while loading items....</source>
        <translation>Bitte warten, die Elemente werden geladen....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="186"/>
        <source>Stop Process</source>
        <translation>Vorgang anhalten</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="187"/>
        <source>The process can&apos;t be resumed from current stage.

Do you want to stop it?</source>
        <translation>Der Vorgang kann an dieser Stelle nicht fortgesetzt werden.

Möchten Sie ihn anhalten?</translation>
    </message>
</context>
<context>
    <name>korvale::CReadingPaneFormView</name>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="106"/>
        <location filename="../../preview/ReadingPane.cpp" line="111"/>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="107"/>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="108"/>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="109"/>
        <source>Cc:</source>
        <translation>Cc:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="110"/>
        <source>Attachments:</source>
        <translation>Anlagen:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="205"/>
        <source>Open Attachment</source>
        <translation>Anhang öffnen</translation>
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
    <message numerus="yes">
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <source>Find process complete. %n OLM file(s) were found.</source>
        <translation>
            <numerusform>Suche abgeschlossen. %n OLM-Datei wurde gefunden.</numerusform>
            <numerusform>Suche abgeschlossen. %n OLM-Dateien wurden gefunden.</numerusform>
        </translation>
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
        <location filename="../../app/MessageDlg.cpp" line="41"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="45"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="46"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksJournalPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="192"/>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="193"/>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="194"/>
        <source>Due Date:</source>
        <translation>Fällig am:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="195"/>
        <source>Start Date:</source>
        <translation>Beginnt am:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="196"/>
        <source>Owner:</source>
        <translation>Besitzer:</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksView</name>
    <message>
        <location filename="../../preview/TasksView.cpp" line="95"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Suchen&gt;</translation>
    </message>
</context>
<context>
    <name>korvale::DesktopOpen</name>
    <message>
        <location filename="../../app/DesktopOpen.cpp" line="14"/>
        <source>No program to open this was found on this computer. You can open it yourself:

%1</source>
        <translation>Auf diesem Computer wurde kein Programm zum Öffnen gefunden. Sie können es selbst öffnen:

%1</translation>
    </message>
</context>
<context>
    <name>korvale::LogText</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="23"/>
        <source>Source File Location:</source>
        <translation>Speicherort der Quelldatei:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Conversion Start Time:</source>
        <translation>Startzeit der Konvertierung:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="25"/>
        <source>Conversion End Time:</source>
        <translation>Endzeit der Konvertierung:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="26"/>
        <source>Saving Start Time:</source>
        <translation>Startzeit des Speicherns:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="27"/>
        <source>Saving Completed Time:</source>
        <translation>Endzeit des Speicherns:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="28"/>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="29"/>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="30"/>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="31"/>
        <source>Contact Group</source>
        <translation>Kontaktgruppe</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="32"/>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="33"/>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="34"/>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="35"/>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="36"/>
        <source>Item</source>
        <translation>Element</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="37"/>
        <source>Attachment</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="38"/>
        <source>PST</source>
        <translation>PST</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="39"/>
        <source>Skipped Entry</source>
        <translation>Übersprungener Eintrag</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="40"/>
        <source>Converted</source>
        <translation>Konvertiert</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="41"/>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="42"/>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="43"/>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="44"/>
        <source>Login failed while creating .pst file</source>
        <translation>Anmeldung beim Erstellen der PST-Datei fehlgeschlagen</translation>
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
        <location filename="../../preview/MailListModel.cpp" line="142"/>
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
        <location filename="../../preview/MailListModel.cpp" line="140"/>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="141"/>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="214"/>
        <location filename="../../preview/MailListModel.cpp" line="217"/>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>korvale::TasksListModel</name>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="145"/>
        <source>Message Type</source>
        <translation>Nachrichtentyp</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="146"/>
        <source>Attachment</source>
        <translation>Anlage</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="147"/>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="148"/>
        <source>Due Date</source>
        <translation>Fällig am</translation>
    </message>
</context>
</TS>

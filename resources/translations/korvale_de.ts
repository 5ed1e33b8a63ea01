<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>korvale::CAppendDateNew</name>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="76"/>
        <source>Select Outlook Profile and PST</source>
        <translation>Outlook-Profil und PST auswählen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="77"/>
        <source>Save the converted mailbox to an existing MS Outlook profile (as a separate PST) or append data to an existing PST</source>
        <translation>Das konvertierte Postfach in einem vorhandenen MS Outlook-Profil (als eigene PST) speichern oder die Daten an eine vorhandene PST anhängen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="81"/>
        <source>Save to MS Outlook Profile</source>
        <translation>In MS Outlook-Profil speichern</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="83"/>
        <source>Append to existing PST</source>
        <translation>An vorhandene PST anhängen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="94"/>
        <source>Profile Name</source>
        <translation>Profilname</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="95"/>
        <source>No Outlook profile on this computer. To save the converted mailbox into an existing PST file, choose &quot;Append to existing PST&quot;.</source>
        <translation>Auf diesem Computer gibt es kein Outlook-Profil. Um das konvertierte Postfach in einer vorhandenen PST-Datei zu speichern, wählen Sie „An vorhandene PST anhängen“.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="105"/>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="109"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="109"/>
        <source>Apply Advance Filter</source>
        <translation>Erweiterten Filter anwenden</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="165"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="197"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="204"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="220"/>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="165"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="197"/>
        <source>No MS Outlook Profile Found.</source>
        <translation>Kein MS Outlook-Profil gefunden.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="181"/>
        <source>Select Outlook PST file</source>
        <translation>Outlook-PST-Datei auswählen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="204"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="220"/>
        <source>Select a profile to continue.</source>
        <translation>Wählen Sie ein Profil aus, um fortzufahren.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="209"/>
        <source>Converted</source>
        <translation>Konvertiert</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="241"/>
        <source>PST File</source>
        <translation>PST-Datei</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="251"/>
        <source>Invalid Outlook PST file selected.Select a valid Outlook PST to save mails.</source>
        <translation>Ungültige Outlook-PST-Datei ausgewählt. Wählen Sie eine gültige Outlook-PST zum Speichern der E-Mails.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="256"/>
        <source>The PST file is in use by another program. Close it there, then save again.</source>
        <translation>Die PST-Datei wird von einem anderen Programm verwendet. Schließen Sie sie dort und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="263"/>
        <source>File Password</source>
        <translation>Dateikennwort</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="263"/>
        <source>Password mismatch.Enter correct password.</source>
        <translation>Das Kennwort stimmt nicht. Geben Sie das richtige Kennwort ein.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveDialogContext.cpp" line="17"/>
        <source>PST File (*.PST *.pst)</source>
        <translation>PST-Datei (*.PST *.pst)</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="150"/>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="151"/>
        <source>Location:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="152"/>
        <source>Start Time:</source>
        <translation>Beginn:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="153"/>
        <source>End Time:</source>
        <translation>Ende:</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarView</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="109"/>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="110"/>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>korvale::CDestinationDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="28"/>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="32"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="32"/>
        <source>Apply Advance Filter</source>
        <translation>Erweiterten Filter anwenden</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="51"/>
        <source>Select Destination:</source>
        <translation>Ziel auswählen:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="68"/>
        <source>The output folder cannot be created in %1. Choose another folder.</source>
        <translation>Der Ausgabeordner kann in %1 nicht erstellt werden. Wählen Sie einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>korvale::CEnterPstPwdDlg</name>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="30"/>
        <source>Enter Password</source>
        <translation>Kennwort eingeben</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="31"/>
        <source>Enter the password of selected Profile/PST to save converted mailbox.</source>
        <translation>Geben Sie das Kennwort des ausgewählten Profils bzw. der PST ein, um das konvertierte Postfach zu speichern.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="36"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="40"/>
        <source>Password:</source>
        <translation>Kennwort:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="58"/>
        <source>Save as PST File</source>
        <translation>Als PST-Datei speichern</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="58"/>
        <source>Enter Outlook PST file password to proceed.</source>
        <translation>Geben Sie das Kennwort der Outlook-PST-Datei ein, um fortzufahren.</translation>
    </message>
</context>
<context>
    <name>korvale::CGoToDateDlg</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="120"/>
        <source>GO to Date</source>
        <translation>Gehe zu Datum</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="121"/>
        <source>Date :</source>
        <translation>Datum:</translation>
    </message>
</context>
<context>
    <name>korvale::CItemPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="61"/>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="136"/>
        <source>Attachments:</source>
        <translation>Anlagen:</translation>
    </message>
</context>
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="115"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="158"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="161"/>
        <source>Log Report</source>
        <translation>Protokollbericht</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Item Type</source>
        <translation>Elementtyp</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="105"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Attachment</source>
        <translation>Anlage</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="104"/>
        <source>Item Type:</source>
        <translation>Elementtyp:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="106"/>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="107"/>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="134"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="146"/>
        <source>Save Log</source>
        <translation>Protokoll speichern</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="146"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>Protokolldatei (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="158"/>
        <source>File can&apos;t be opened</source>
        <translation>Die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="161"/>
        <source>Log information saved at: </source>
        <translation>Protokollinformationen gespeichert unter: </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="101"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Suchen&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="137"/>
        <source>Arrange by %1</source>
        <translation>Anordnen nach %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="144"/>
        <source>Show in Groups</source>
        <translation>In Gruppen anzeigen</translation>
    </message>
</context>
<context>
    <name>korvale::CMainFrame</name>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="97"/>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <location filename="../../shell/MainFrameViews.cpp" line="240"/>
        <location filename="../../shell/MainFrameViews.cpp" line="271"/>
        <source>Total Items:</source>
        <translation>Elemente insgesamt:</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="345"/>
        <source>Korvale Converter for OLM</source>
        <translation>Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="347"/>
        <location filename="../../shell/MainFrame.cpp" line="371"/>
        <location filename="../../shell/MainFrame.cpp" line="504"/>
        <source>Select OLM Mailbox</source>
        <translation>OLM-Postfach auswählen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="348"/>
        <source>Save Converted Mailbox</source>
        <translation>Konvertiertes Postfach speichern</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="349"/>
        <location filename="../../shell/MainFrame.cpp" line="833"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="350"/>
        <source>Switch Reading Pane</source>
        <translation>Lesebereich umschalten</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="351"/>
        <source>Log Report</source>
        <translation>Protokollbericht</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="352"/>
        <location filename="../../shell/MainFrame.cpp" line="791"/>
        <location filename="../../shell/MainFrame.cpp" line="795"/>
        <source>Update Wizard</source>
        <translation>Update-Assistent</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="353"/>
        <location filename="../../shell/MainFrame.cpp" line="802"/>
        <location filename="../../shell/MainFrame.cpp" line="805"/>
        <source>Help Topics</source>
        <translation>Hilfethemen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="145"/>
        <location filename="../../shell/MainFrame.cpp" line="354"/>
        <source>Knowledgebase</source>
        <translation>Wissensdatenbank</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="147"/>
        <location filename="../../shell/MainFrame.cpp" line="355"/>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="356"/>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="357"/>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="358"/>
        <source>Work Week</source>
        <translation>Arbeitswoche</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="359"/>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="360"/>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="361"/>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="362"/>
        <source>Go to Date</source>
        <translation>Gehe zu Datum</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="363"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 Farbig</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="364"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Dunkelgrau</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="365"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Weiß</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="372"/>
        <source>View Log Report</source>
        <translation>Protokollbericht anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="373"/>
        <source>View Help Topics</source>
        <translation>Hilfethemen anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <source>View Support Section</source>
        <translation>Supportbereich anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <source>View Knowledgebase Section</source>
        <translation>Wissensdatenbank anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>Main Menu</source>
        <translation>Hauptmenü</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Tools</source>
        <translation>Extras</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>GoTo</source>
        <translation>Gehe zu</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Change Language</source>
        <translation>Sprache ändern</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="387"/>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="390"/>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="450"/>
        <source>ITEMS: %1</source>
        <translation>ELEMENTE: %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="450"/>
        <source>ITEMS: 0</source>
        <translation>ELEMENTE: 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="505"/>
        <source>The file no longer exists:

%1</source>
        <translation>Die Datei ist nicht mehr vorhanden:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="683"/>
        <location filename="../../shell/MainFrameSave.cpp" line="82"/>
        <source>Stop Process</source>
        <translation>Vorgang anhalten</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="683"/>
        <location filename="../../shell/MainFrameSave.cpp" line="82"/>
        <source>Process aborted by the user.</source>
        <translation>Vorgang vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="694"/>
        <location filename="../../shell/MainFrame.cpp" line="699"/>
        <source>Conversion Complete</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="694"/>
        <source>Conversion completed successfully.</source>
        <translation>Die Konvertierung wurde erfolgreich abgeschlossen.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="699"/>
        <source>No Data Found.</source>
        <translation>Keine Daten gefunden.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="791"/>
        <source>No update address is set, so no update can be looked for.</source>
        <translation>Es ist keine Update-Adresse festgelegt, daher kann nicht nach Updates gesucht werden.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="802"/>
        <source>No help page is set for this installation.</source>
        <translation>Für diese Installation ist keine Hilfeseite festgelegt.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="811"/>
        <source>No address is set for this page.</source>
        <translation>Für diese Seite ist keine Adresse festgelegt.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="817"/>
        <source>This address is not a web page and is not opened:

%1</source>
        <translation>Diese Adresse ist keine Webseite und wird nicht geöffnet:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="826"/>
        <source>About Korvale Converter for OLM</source>
        <translation>Über Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="827"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, Version %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="833"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>Möchten Sie Korvale Converter for OLM beenden?</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameViews.cpp" line="152"/>
        <source>On My Computer</source>
        <translation>Auf meinem Computer</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="86"/>
        <source>Login Failed</source>
        <translation>Anmeldung fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="87"/>
        <source>Login failed while creating .pst file</source>
        <translation>Anmeldung beim Erstellen der PST-Datei fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="94"/>
        <location filename="../../shell/MainFrameSave.cpp" line="101"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="95"/>
        <source>Saving stopped because the PST file could not be written. It keeps what was saved before.</source>
        <translation>Das Speichern wurde beendet, weil die PST-Datei nicht geschrieben werden konnte. Sie behält, was zuvor gespeichert wurde.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="101"/>
        <source>This kind of output is not available in this version.</source>
        <translation>Diese Art der Ausgabe ist in dieser Version nicht verfügbar.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="114"/>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="115"/>
        <source>The PST file was written but could not be added to the Outlook profile:</source>
        <translation>Die PST-Datei wurde geschrieben, konnte aber nicht zum Outlook-Profil hinzugefügt werden:</translation>
    </message>
</context>
<context>
    <name>korvale::CMultipleSaveDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="117"/>
        <source>Select the destination Path:</source>
        <translation>Wählen Sie den Zielpfad:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="120"/>
        <source>Select Destination </source>
        <translation>Ziel auswählen </translation>
    </message>
</context>
<context>
    <name>korvale::CNotesPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="200"/>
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
        <location filename="../../shell/ProgressDlg.cpp" line="141"/>
        <source>Please wait while loading item....</source>
        <translation>Bitte warten, das Element wird geladen....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="70"/>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="79"/>
        <source>Processed %1 of %2 KB</source>
        <translation>%1 von %2 KB verarbeitet</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="88"/>
        <source>Processing file step 1 of 3....</source>
        <translation>Datei wird verarbeitet, Schritt 1 von 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="93"/>
        <source>Processing tree Step 2 of 3....</source>
        <translation>Ordnerbaum wird verarbeitet, Schritt 2 von 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="98"/>
        <source>Processing headers Step 3 of 3....</source>
        <translation>Kopfzeilen werden verarbeitet, Schritt 3 von 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="143"/>
        <location filename="../../shell/ProgressDlg.cpp" line="155"/>
        <source>Processing Folder:</source>
        <translation>Ordner in Bearbeitung:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="145"/>
        <location filename="../../shell/ProgressDlg.cpp" line="157"/>
        <source>Mail Subject:</source>
        <translation>Betreff der E-Mail:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="154"/>
        <source>Mailbox Name:</source>
        <translation>Name des Postfachs:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="165"/>
        <source>Please wait while loading items....</source>
        <translation>Bitte warten, die Elemente werden geladen....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="180"/>
        <source>Stop Process</source>
        <translation>Vorgang anhalten</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="180"/>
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
        <location filename="../../preview/ReadingPane.cpp" line="196"/>
        <source>Open Attachment</source>
        <translation>Anhang öffnen</translation>
    </message>
</context>
<context>
    <name>korvale::CSaveCompleteDialog</name>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="19"/>
        <source>Conversion Completed</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="26"/>
        <source>Selected Mailboxes Converted  and Saved Successfully.</source>
        <translation>Die ausgewählten Postfächer wurden erfolgreich konvertiert und gespeichert.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="29"/>
        <source>The selected mailboxes were saved, but not everything could be converted:</source>
        <translation>Die ausgewählten Postfächer wurden gespeichert, aber nicht alles konnte konvertiert werden:</translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="31"/>
        <source>%n item(s) could not be converted.</source>
        <translation>
            <numerusform>%n Element konnte nicht konvertiert werden.</numerusform>
            <numerusform>%n Elemente konnten nicht konvertiert werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="33"/>
        <source>%n attachment(s) are missing from the archive.</source>
        <translation>
            <numerusform>%n Anhang fehlt im Archiv.</numerusform>
            <numerusform>%n Anhänge fehlen im Archiv.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="35"/>
        <source>%n damaged archive entry(ies) were skipped.</source>
        <translation>
            <numerusform>%n beschädigter Archiveintrag wurde übersprungen.</numerusform>
            <numerusform>%n beschädigte Archiveinträge wurden übersprungen.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="36"/>
        <source>The log report lists each of them.</source>
        <translation>Der Protokollbericht führt jeden einzeln auf.</translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="40"/>
        <source>%n item(s) were already in the mailbox from an earlier export and were not sent again.</source>
        <translation>
            <numerusform>%n Element war bereits durch einen früheren Export im Postfach und wurde nicht erneut gesendet.</numerusform>
            <numerusform>%n Elemente waren bereits durch einen früheren Export im Postfach und wurden nicht erneut gesendet.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="51"/>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="87"/>
        <source>Open Containing Folder</source>
        <translation>Übergeordneten Ordner öffnen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="54"/>
        <source>View Log Report</source>
        <translation>Protokollbericht anzeigen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="60"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>korvale::CSaveFileDlg</name>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="39"/>
        <source>Save File</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="40"/>
        <source>Select the appropriate option to Save/Export selected items.</source>
        <translation>Wählen Sie die passende Option zum Speichern/Exportieren der ausgewählten Elemente.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="42"/>
        <source>Save As PST</source>
        <translation>Als PST speichern</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="42"/>
        <source>Export to Existing Outlook Profile</source>
        <translation>In vorhandenes Outlook-Profil exportieren</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="43"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="148"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="184"/>
        <source>Export to Microsoft 365</source>
        <translation>Nach Microsoft 365 exportieren</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="43"/>
        <source>Other Formats</source>
        <translation>Andere Formate</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="54"/>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="61"/>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="84"/>
        <source>No address is set for this page.</source>
        <translation>Für diese Seite ist keine Adresse festgelegt.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="136"/>
        <source>Save as PST</source>
        <translation>Als PST speichern</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="137"/>
        <source>Select this option if you want to save the converted mailbox as a new PST file.</source>
        <translation>Wählen Sie diese Option, um das konvertierte Postfach als neue PST-Datei zu speichern.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="140"/>
        <source>Export to Existing Outlook Profile.</source>
        <translation>In vorhandenes Outlook-Profil exportieren.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="141"/>
        <source>This option allows you to save the converted mailbox as a part of an existing MS Outlook profile.</source>
        <translation>Mit dieser Option speichern Sie das konvertierte Postfach als Teil eines vorhandenen MS Outlook-Profils.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="143"/>
        <source>This will not make any changes to the settings of your exisitng profile. If the selected profile is password protected, you will be asked to provide the password.</source>
        <translation>Die Einstellungen Ihres vorhandenen Profils werden nicht geändert. Ist das ausgewählte Profil kennwortgeschützt, werden Sie nach dem Kennwort gefragt.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="149"/>
        <source>To export mailboxes to your Microsoft 365 account, you must:</source>
        <translation>Um Postfächer in Ihr Microsoft 365-Konto zu exportieren, müssen Sie:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="150"/>
        <source>Register an application with Azure AD.</source>
        <translation>Eine Anwendung bei Azure AD registrieren.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="152"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="185"/>
        <source>Export to Microsoft 365 is not available in this version.</source>
        <translation>Der Export nach Microsoft 365 ist in dieser Version nicht verfügbar.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="155"/>
        <source>Other Formats.</source>
        <translation>Andere Formate.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="157"/>
        <source>You can save the mails of the converted mailbox in other formats as well like MSG, EML, RTF, PDF, HTML.</source>
        <translation>Sie können die E-Mails des konvertierten Postfachs auch in anderen Formaten speichern: MSG, EML, RTF, PDF, HTML.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="159"/>
        <source>All the mails are saved in the folder hierarchy similar to the mailbox folder structure.</source>
        <translation>Alle E-Mails werden in einer Ordnerhierarchie gespeichert, die der Ordnerstruktur des Postfachs entspricht.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="165"/>
        <source>Steps to register application with Azure AD</source>
        <translation>Schritte zur Registrierung einer Anwendung bei Azure AD</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="195"/>
        <source>Select Format</source>
        <translation>Format auswählen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="195"/>
        <source>Select the format to save mail item</source>
        <translation>Wählen Sie das Format zum Speichern der E-Mails</translation>
    </message>
</context>
<context>
    <name>korvale::CSaveFilterDlg</name>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="54"/>
        <source>Apply Filter</source>
        <translation>Filter anwenden</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="56"/>
        <source>Auto Split</source>
        <translation>Automatisch teilen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="57"/>
        <source>Auto split PST file</source>
        <translation>PST-Datei automatisch teilen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="61"/>
        <source>Exclude</source>
        <translation>Ausschließen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="62"/>
        <source>&apos;Junk E-Mail&apos; Folder</source>
        <translation>Ordner „Junk-E-Mail“</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="64"/>
        <source>&apos;Deleted Items&apos; Folder</source>
        <translation>Ordner „Gelöschte Elemente“</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="70"/>
        <source>Save Data Within Date Range</source>
        <translation>Daten innerhalb eines Datumsbereichs speichern</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="84"/>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="87"/>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="93"/>
        <source>Ignore Mails From Senders</source>
        <translation>E-Mails dieser Absender ignorieren</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="96"/>
        <source>Add to List</source>
        <translation>Zur Liste hinzufügen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="101"/>
        <source>Email Address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="104"/>
        <source>Specify senders to be excluded from all mailboxes</source>
        <translation>Geben Sie die Absender an, die aus allen Postfächern ausgeschlossen werden</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="113"/>
        <source>Click here to see details.</source>
        <translation>Klicken Sie hier, um Details anzuzeigen.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="114"/>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="152"/>
        <source>No help page is set for this installation.</source>
        <translation>Für diese Installation ist keine Hilfeseite festgelegt.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="171"/>
        <source>Email address is invalid, Please re-enter email.</source>
        <translation>Die E-Mail-Adresse ist ungültig. Bitte geben Sie sie erneut ein.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="187"/>
        <source>Select start date smaller than end date.</source>
        <translation>Wählen Sie ein Startdatum vor dem Enddatum.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="187"/>
        <source>Please select valid date range.</source>
        <translation>Bitte wählen Sie einen gültigen Datumsbereich.</translation>
    </message>
</context>
<context>
    <name>korvale::CStartRecoveryDlg</name>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="44"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="144"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="242"/>
        <source>Select OLM File</source>
        <translation>OLM-Datei auswählen</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="45"/>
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
        <location filename="../../search/StartRecoveryDlg.cpp" line="144"/>
        <source>OLM File (*.OLM *.olm)</source>
        <translation>OLM-Datei (*.OLM *.olm)</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="150"/>
        <source>Select file path</source>
        <translation>Pfad auswählen</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="201"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="204"/>
        <source>Find Complete</source>
        <translation>Suche abgeschlossen</translation>
    </message>
    <message numerus="yes">
        <location filename="../../search/StartRecoveryDlg.cpp" line="201"/>
        <source>Find process complete. %n OLM file(s) were found.</source>
        <translation>
            <numerusform>Suche abgeschlossen. %n OLM-Datei wurde gefunden.</numerusform>
            <numerusform>Suche abgeschlossen. %n OLM-Dateien wurden gefunden.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="204"/>
        <source>No OLM files found.</source>
        <translation>Keine OLM-Dateien gefunden.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="218"/>
        <source>Stop Process</source>
        <translation>Vorgang anhalten</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="218"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="268"/>
        <source>Do you want to stop the current process?</source>
        <translation>Möchten Sie den laufenden Vorgang anhalten?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="243"/>
        <source>Previous scan results will be lost.
Do you want to scan the newly selected OLM mailbox?</source>
        <translation>Die Ergebnisse der vorherigen Analyse gehen verloren.
Möchten Sie das neu ausgewählte OLM-Postfach analysieren?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="256"/>
        <source>Select OLM Mailbox</source>
        <translation>OLM-Postfach auswählen</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="256"/>
        <source>Select an OLM file.</source>
        <translation>Wählen Sie eine OLM-Datei aus.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="267"/>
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
        <location filename="../../app/MessageDlg.cpp" line="48"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="49"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksJournalPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="178"/>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="179"/>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="180"/>
        <source>Due Date:</source>
        <translation>Fällig am:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="181"/>
        <source>Start Date:</source>
        <translation>Beginnt am:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="182"/>
        <source>Owner:</source>
        <translation>Besitzer:</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksView</name>
    <message>
        <location filename="../../preview/TasksView.cpp" line="83"/>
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
    <name>korvale::M365CredDlg</name>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="48"/>
        <source>Microsoft 365 Login Credentials</source>
        <translation>Microsoft 365-Anmeldeinformationen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="50"/>
        <source>Enter the information below to export mailboxes to Microsoft 365. You got these details while registering the application with  Microsoft Azure AD.</source>
        <translation>Geben Sie die folgenden Informationen ein, um Postfächer nach Microsoft 365 zu exportieren. Sie haben diese Angaben bei der Registrierung der Anwendung bei  Microsoft Azure AD erhalten.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="55"/>
        <source>Steps to register application </source>
        <translation>Schritte zur Registrierung der Anwendung </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="57"/>
        <source>Connect to Microsoft 365</source>
        <translation>Mit Microsoft 365 verbinden</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="63"/>
        <source>Sign in as the mailbox owner in the browser instead (no client secret)</source>
        <translation>Stattdessen im Browser als Postfachinhaber anmelden (ohne geheimen Clientschlüssel)</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="66"/>
        <source>Email Address:</source>
        <translation>E-Mail-Adresse:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="67"/>
        <source>Application (Client) ID:</source>
        <translation>Anwendungs-ID (Client):</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="68"/>
        <source>Directory (Tenant) ID:</source>
        <translation>Verzeichnis-ID (Mandant):</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="69"/>
        <source>Client Secret Value:</source>
        <translation>Wert des geheimen Clientschlüssels:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="76"/>
        <source>Apply Filter</source>
        <translation>Filter anwenden</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="76"/>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="92"/>
        <source>No address is set for this page.</source>
        <translation>Für diese Seite ist keine Adresse festgelegt.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="144"/>
        <source>Some or all of the fields are empty. Enter all fields to proceed.</source>
        <translation>Einige oder alle Felder sind leer. Füllen Sie alle Felder aus, um fortzufahren.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="152"/>
        <source>Finish the sign-in in the browser window that opens.</source>
        <translation>Schließen Sie die Anmeldung im sich öffnenden Browserfenster ab.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="153"/>
        <source>Signing in to Microsoft 365...</source>
        <translation>Anmeldung bei Microsoft 365...</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="200"/>
        <source>Login Failed.</source>
        <translation>Anmeldung fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>korvale::MailListModel</name>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="68"/>
        <source>Importance</source>
        <translation>Wichtigkeit</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="69"/>
        <source>Message Type</source>
        <translation>Nachrichtentyp</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="70"/>
        <location filename="../../preview/MailListModel.cpp" line="129"/>
        <source>Attachment</source>
        <translation>Anlage</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="71"/>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="72"/>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="73"/>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="74"/>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="127"/>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="128"/>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="198"/>
        <location filename="../../preview/MailListModel.cpp" line="201"/>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>korvale::NewPstFileOptionDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="90"/>
        <source>Destination Path:</source>
        <translation>Zielpfad:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="93"/>
        <source>Save File Option</source>
        <translation>Speicheroptionen</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="94"/>
        <source>Save each mailbox as individual PST</source>
        <translation>Jedes Postfach als eigene PST speichern</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="96"/>
        <source>Save all mailboxes in single PST</source>
        <translation>Alle Postfächer in einer PST speichern</translation>
    </message>
</context>
<context>
    <name>korvale::SaveCommand</name>
    <message>
        <location filename="../../save/dialogs/SaveCommand.cpp" line="28"/>
        <source>Korvale Converter for OLM</source>
        <translation>Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCommand.cpp" line="29"/>
        <source>No mailbox selected. Select a mailbox to save.</source>
        <translation>Kein Postfach ausgewählt. Wählen Sie ein Postfach zum Speichern aus.</translation>
    </message>
</context>
<context>
    <name>korvale::TasksListModel</name>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="128"/>
        <source>Message Type</source>
        <translation>Nachrichtentyp</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="129"/>
        <source>Attachment</source>
        <translation>Anlage</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="130"/>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="131"/>
        <source>Due Date</source>
        <translation>Fällig am</translation>
    </message>
</context>
</TS>

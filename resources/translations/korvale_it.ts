<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>korvale::CAppendDateNew</name>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="76"/>
        <source>Select Outlook Profile and PST</source>
        <translation>Seleziona profilo di Outlook e PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="77"/>
        <source>Save the converted mailbox to an existing MS Outlook profile (as a separate PST) or append data to an existing PST</source>
        <translation>Salva la cassetta postale convertita in un profilo MS Outlook esistente (come PST separato) o aggiungi i dati a un PST esistente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="81"/>
        <source>Save to MS Outlook Profile</source>
        <translation>Salva nel profilo MS Outlook</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="83"/>
        <source>Append to existing PST</source>
        <translation>Aggiungi a un PST esistente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="94"/>
        <source>Profile Name</source>
        <translation>Nome profilo</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="95"/>
        <source>No Outlook profile on this computer. To save the converted mailbox into an existing PST file, choose &quot;Append to existing PST&quot;.</source>
        <translation>Nessun profilo di Outlook su questo computer. Per salvare la cassetta postale convertita in un file PST esistente, scegli «Aggiungi a un PST esistente».</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="105"/>
        <source>Browse</source>
        <translation>Sfoglia</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="109"/>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="109"/>
        <source>Apply Advance Filter</source>
        <translation>Applica filtro avanzato</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="165"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="197"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="204"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="220"/>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="165"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="197"/>
        <source>No MS Outlook Profile Found.</source>
        <translation>Nessun profilo MS Outlook trovato.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="181"/>
        <source>Select Outlook PST file</source>
        <translation>Seleziona file PST di Outlook</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="204"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="220"/>
        <source>Select a profile to continue.</source>
        <translation>Seleziona un profilo per continuare.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="209"/>
        <source>Converted</source>
        <translation>Convertito</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="241"/>
        <source>PST File</source>
        <translation>File PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="251"/>
        <source>Invalid Outlook PST file selected.Select a valid Outlook PST to save mails.</source>
        <translation>File PST di Outlook non valido. Seleziona un PST di Outlook valido per salvare i messaggi.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="256"/>
        <source>The PST file is in use by another program. Close it there, then save again.</source>
        <translation>Il file PST è in uso da un altro programma. Chiudilo in quel programma, quindi salva di nuovo.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="263"/>
        <source>File Password</source>
        <translation>Password del file</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="263"/>
        <source>Password mismatch.Enter correct password.</source>
        <translation>La password non corrisponde. Inserisci la password corretta.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveDialogContext.cpp" line="17"/>
        <source>PST File (*.PST *.pst)</source>
        <translation>File PST (*.PST *.pst)</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="150"/>
        <source>Subject:</source>
        <translation>Oggetto:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="151"/>
        <source>Location:</source>
        <translation>Luogo:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="152"/>
        <source>Start Time:</source>
        <translation>Ora di inizio:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="153"/>
        <source>End Time:</source>
        <translation>Ora di fine:</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarView</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="109"/>
        <source>Previous</source>
        <translation>Precedente</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="110"/>
        <source>Next</source>
        <translation>Successivo</translation>
    </message>
</context>
<context>
    <name>korvale::CDestinationDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="28"/>
        <source>Browse</source>
        <translation>Sfoglia</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="32"/>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="32"/>
        <source>Apply Advance Filter</source>
        <translation>Applica filtro avanzato</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="51"/>
        <source>Select Destination:</source>
        <translation>Seleziona destinazione:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="68"/>
        <source>The output folder cannot be created in %1. Choose another folder.</source>
        <translation>Impossibile creare la cartella di output in %1. Scegli un&apos;altra cartella.</translation>
    </message>
</context>
<context>
    <name>korvale::CEnterPstPwdDlg</name>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="30"/>
        <source>Enter Password</source>
        <translation>Inserisci password</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="31"/>
        <source>Enter the password of selected Profile/PST to save converted mailbox.</source>
        <translation>Inserisci la password del profilo o del PST selezionato per salvare la cassetta postale convertita.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="36"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="40"/>
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="58"/>
        <source>Save as PST File</source>
        <translation>Salva come file PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="58"/>
        <source>Enter Outlook PST file password to proceed.</source>
        <translation>Inserisci la password del file PST di Outlook per continuare.</translation>
    </message>
</context>
<context>
    <name>korvale::CGoToDateDlg</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="120"/>
        <source>GO to Date</source>
        <translation>Vai alla data</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="121"/>
        <source>Date :</source>
        <translation>Data:</translation>
    </message>
</context>
<context>
    <name>korvale::CItemPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="61"/>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="136"/>
        <source>Attachments:</source>
        <translation>Allegati:</translation>
    </message>
</context>
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="115"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="158"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="161"/>
        <source>Log Report</source>
        <translation>Rapporto di log</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Item Type</source>
        <translation>Tipo di elemento</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="105"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Attachment</source>
        <translation>Allegato</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="104"/>
        <source>Item Type:</source>
        <translation>Tipo di elemento:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="106"/>
        <source>Description:</source>
        <translation>Descrizione:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="107"/>
        <source>Status:</source>
        <translation>Stato:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Description</source>
        <translation>Descrizione</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="134"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="146"/>
        <source>Save Log</source>
        <translation>Salva log</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="146"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>File di log (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="158"/>
        <source>File can&apos;t be opened</source>
        <translation>Impossibile aprire il file</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="161"/>
        <source>Log information saved at: </source>
        <translation>Informazioni di log salvate in: </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="101"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Cerca&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="137"/>
        <source>Arrange by %1</source>
        <translation>Disponi per %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="144"/>
        <source>Show in Groups</source>
        <translation>Mostra in gruppi</translation>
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
        <translation>Elementi totali:</translation>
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
        <translation>Seleziona casella OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="348"/>
        <source>Save Converted Mailbox</source>
        <translation>Salva casella convertita</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="349"/>
        <location filename="../../shell/MainFrame.cpp" line="833"/>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="350"/>
        <source>Switch Reading Pane</source>
        <translation>Cambia riquadro di lettura</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="351"/>
        <source>Log Report</source>
        <translation>Rapporto di log</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="352"/>
        <location filename="../../shell/MainFrame.cpp" line="791"/>
        <location filename="../../shell/MainFrame.cpp" line="795"/>
        <source>Update Wizard</source>
        <translation>Aggiornamento guidato</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="353"/>
        <location filename="../../shell/MainFrame.cpp" line="802"/>
        <location filename="../../shell/MainFrame.cpp" line="805"/>
        <source>Help Topics</source>
        <translation>Argomenti della guida</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="145"/>
        <location filename="../../shell/MainFrame.cpp" line="354"/>
        <source>Knowledgebase</source>
        <translation>Knowledge base</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="147"/>
        <location filename="../../shell/MainFrame.cpp" line="355"/>
        <source>Support</source>
        <translation>Assistenza</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="356"/>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="357"/>
        <source>Day</source>
        <translation>Giorno</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="358"/>
        <source>Work Week</source>
        <translation>Settimana lavorativa</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="359"/>
        <source>Week</source>
        <translation>Settimana</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="360"/>
        <source>Month</source>
        <translation>Mese</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="361"/>
        <source>Today</source>
        <translation>Oggi</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="362"/>
        <source>Go to Date</source>
        <translation>Vai alla data</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="363"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 A colori</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="364"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Grigio scuro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="365"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Bianco</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="372"/>
        <source>View Log Report</source>
        <translation>Visualizza rapporto di log</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="373"/>
        <source>View Help Topics</source>
        <translation>Visualizza argomenti della guida</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <source>View Support Section</source>
        <translation>Visualizza sezione assistenza</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <source>View Knowledgebase Section</source>
        <translation>Visualizza knowledge base</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>Main Menu</source>
        <translation>Menu principale</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>View</source>
        <translation>Visualizza</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Tools</source>
        <translation>Strumenti</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>GoTo</source>
        <translation>Vai a</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Change Language</source>
        <translation>Cambia lingua</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="387"/>
        <source>Style</source>
        <translation>Stile</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Mail</source>
        <translation>Posta</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Contacts</source>
        <translation>Contatti</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Tasks</source>
        <translation>Attività</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="390"/>
        <source>Notes</source>
        <translation>Note</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="450"/>
        <source>ITEMS: %1</source>
        <translation>ELEMENTI: %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="450"/>
        <source>ITEMS: 0</source>
        <translation>ELEMENTI: 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="505"/>
        <source>The file no longer exists:

%1</source>
        <translation>Il file non esiste più:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="683"/>
        <location filename="../../shell/MainFrameSave.cpp" line="82"/>
        <source>Stop Process</source>
        <translation>Interrompi processo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="683"/>
        <location filename="../../shell/MainFrameSave.cpp" line="82"/>
        <source>Process aborted by the user.</source>
        <translation>Processo interrotto dall&apos;utente.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="694"/>
        <location filename="../../shell/MainFrame.cpp" line="699"/>
        <source>Conversion Complete</source>
        <translation>Conversione completata</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="694"/>
        <source>Conversion completed successfully.</source>
        <translation>Conversione completata correttamente.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="699"/>
        <source>No Data Found.</source>
        <translation>Nessun dato trovato.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="791"/>
        <source>No update address is set, so no update can be looked for.</source>
        <translation>Non è impostato alcun indirizzo di aggiornamento, quindi non è possibile cercare aggiornamenti.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="802"/>
        <source>No help page is set for this installation.</source>
        <translation>Per questa installazione non è impostata alcuna pagina di guida.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="811"/>
        <source>No address is set for this page.</source>
        <translation>Per questa pagina non è impostato alcun indirizzo.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="817"/>
        <source>This address is not a web page and is not opened:

%1</source>
        <translation>Questo indirizzo non è una pagina web e non viene aperto:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="826"/>
        <source>About Korvale Converter for OLM</source>
        <translation>Informazioni su Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="827"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, versione %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="833"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>Uscire da Korvale Converter for OLM?</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameViews.cpp" line="152"/>
        <source>On My Computer</source>
        <translation>Sul mio computer</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="86"/>
        <source>Login Failed</source>
        <translation>Accesso non riuscito</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="87"/>
        <source>Login failed while creating .pst file</source>
        <translation>Accesso non riuscito durante la creazione del file .pst</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="94"/>
        <location filename="../../shell/MainFrameSave.cpp" line="101"/>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="95"/>
        <source>Saving stopped because the PST file could not be written. It keeps what was saved before.</source>
        <translation>Il salvataggio si è interrotto perché non è stato possibile scrivere il file PST. Il file conserva quanto salvato in precedenza.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="101"/>
        <source>This kind of output is not available in this version.</source>
        <translation>Questo tipo di output non è disponibile in questa versione.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="114"/>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="115"/>
        <source>The PST file was written but could not be added to the Outlook profile:</source>
        <translation>Il file PST è stato scritto ma non è stato possibile aggiungerlo al profilo di Outlook:</translation>
    </message>
</context>
<context>
    <name>korvale::CMultipleSaveDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="117"/>
        <source>Select the destination Path:</source>
        <translation>Seleziona il percorso di destinazione:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="120"/>
        <source>Select Destination </source>
        <translation>Seleziona destinazione </translation>
    </message>
</context>
<context>
    <name>korvale::CNotesPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="200"/>
        <source>Notes</source>
        <translation>Note</translation>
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
        <translation>Interrompi</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="57"/>
        <location filename="../../shell/ProgressDlg.cpp" line="141"/>
        <source>Please wait while loading item....</source>
        <translation>Attendere il caricamento dell&apos;elemento....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="70"/>
        <source>unknown</source>
        <translation>sconosciuto</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="79"/>
        <source>Processed %1 of %2 KB</source>
        <translation>Elaborati %1 di %2 KB</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="88"/>
        <source>Processing file step 1 of 3....</source>
        <translation>Elaborazione file, passo 1 di 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="93"/>
        <source>Processing tree Step 2 of 3....</source>
        <translation>Elaborazione albero, passo 2 di 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="98"/>
        <source>Processing headers Step 3 of 3....</source>
        <translation>Elaborazione intestazioni, passo 3 di 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="143"/>
        <location filename="../../shell/ProgressDlg.cpp" line="155"/>
        <source>Processing Folder:</source>
        <translation>Cartella in elaborazione:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="145"/>
        <location filename="../../shell/ProgressDlg.cpp" line="157"/>
        <source>Mail Subject:</source>
        <translation>Oggetto del messaggio:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="154"/>
        <source>Mailbox Name:</source>
        <translation>Nome della casella:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="165"/>
        <source>Please wait while loading items....</source>
        <translation>Attendere il caricamento degli elementi....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="180"/>
        <source>Stop Process</source>
        <translation>Interrompi processo</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="180"/>
        <source>The process can&apos;t be resumed from current stage.

Do you want to stop it?</source>
        <translation>Il processo non potrà essere ripreso da questo punto.

Vuoi interromperlo?</translation>
    </message>
</context>
<context>
    <name>korvale::CReadingPaneFormView</name>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="106"/>
        <location filename="../../preview/ReadingPane.cpp" line="111"/>
        <source>Subject:</source>
        <translation>Oggetto:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="107"/>
        <source>From:</source>
        <translation>Da:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="108"/>
        <source>To:</source>
        <translation>A:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="109"/>
        <source>Cc:</source>
        <translation>Cc:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="110"/>
        <source>Attachments:</source>
        <translation>Allegati:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="196"/>
        <source>Open Attachment</source>
        <translation>Apri allegato</translation>
    </message>
</context>
<context>
    <name>korvale::CSaveCompleteDialog</name>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="19"/>
        <source>Conversion Completed</source>
        <translation>Conversione completata</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="26"/>
        <source>Selected Mailboxes Converted  and Saved Successfully.</source>
        <translation>Le cassette postali selezionate sono state convertite e salvate correttamente.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="29"/>
        <source>The selected mailboxes were saved, but not everything could be converted:</source>
        <translation>Le cassette postali selezionate sono state salvate, ma non tutto è stato convertito:</translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="31"/>
        <source>%n item(s) could not be converted.</source>
        <translation>
            <numerusform>%n elemento non è stato convertito.</numerusform>
            <numerusform>%n elementi non sono stati convertiti.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="33"/>
        <source>%n attachment(s) are missing from the archive.</source>
        <translation>
            <numerusform>%n allegato manca nell&apos;archivio.</numerusform>
            <numerusform>%n allegati mancano nell&apos;archivio.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="35"/>
        <source>%n damaged archive entry(ies) were skipped.</source>
        <translation>
            <numerusform>%n voce danneggiata dell&apos;archivio è stata ignorata.</numerusform>
            <numerusform>%n voci danneggiate dell&apos;archivio sono state ignorate.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="36"/>
        <source>The log report lists each of them.</source>
        <translation>Il rapporto di registro li elenca uno per uno.</translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="40"/>
        <source>%n item(s) were already in the mailbox from an earlier export and were not sent again.</source>
        <translation>
            <numerusform>%n elemento era già nella casella di posta da un&apos;esportazione precedente e non è stato inviato di nuovo.</numerusform>
            <numerusform>%n elementi erano già nella casella di posta da un&apos;esportazione precedente e non sono stati inviati di nuovo.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="51"/>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="87"/>
        <source>Open Containing Folder</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="54"/>
        <source>View Log Report</source>
        <translation>Visualizza rapporto di registro</translation>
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
        <translation>Salva file</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="40"/>
        <source>Select the appropriate option to Save/Export selected items.</source>
        <translation>Seleziona l&apos;opzione appropriata per salvare/esportare gli elementi selezionati.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="42"/>
        <source>Save As PST</source>
        <translation>Salva come PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="42"/>
        <source>Export to Existing Outlook Profile</source>
        <translation>Esporta in un profilo Outlook esistente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="43"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="148"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="184"/>
        <source>Export to Microsoft 365</source>
        <translation>Esporta in Microsoft 365</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="43"/>
        <source>Other Formats</source>
        <translation>Altri formati</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="54"/>
        <source>Select</source>
        <translation>Seleziona</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="61"/>
        <source>Next</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="84"/>
        <source>No address is set for this page.</source>
        <translation>Per questa pagina non è impostato alcun indirizzo.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="136"/>
        <source>Save as PST</source>
        <translation>Salva come PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="137"/>
        <source>Select this option if you want to save the converted mailbox as a new PST file.</source>
        <translation>Scegli questa opzione per salvare la cassetta postale convertita in un nuovo file PST.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="140"/>
        <source>Export to Existing Outlook Profile.</source>
        <translation>Esporta in un profilo Outlook esistente.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="141"/>
        <source>This option allows you to save the converted mailbox as a part of an existing MS Outlook profile.</source>
        <translation>Questa opzione salva la cassetta postale convertita come parte di un profilo MS Outlook esistente.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="143"/>
        <source>This will not make any changes to the settings of your exisitng profile. If the selected profile is password protected, you will be asked to provide the password.</source>
        <translation>Le impostazioni del profilo esistente non vengono modificate. Se il profilo selezionato è protetto da password, ti verrà chiesta la password.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="149"/>
        <source>To export mailboxes to your Microsoft 365 account, you must:</source>
        <translation>Per esportare le cassette postali nel tuo account Microsoft 365 devi:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="150"/>
        <source>Register an application with Azure AD.</source>
        <translation>Registrare un&apos;applicazione in Azure AD.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="152"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="185"/>
        <source>Export to Microsoft 365 is not available in this version.</source>
        <translation>L&apos;esportazione in Microsoft 365 non è disponibile in questa versione.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="155"/>
        <source>Other Formats.</source>
        <translation>Altri formati.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="157"/>
        <source>You can save the mails of the converted mailbox in other formats as well like MSG, EML, RTF, PDF, HTML.</source>
        <translation>Puoi salvare i messaggi della cassetta postale convertita anche in altri formati: MSG, EML, RTF, PDF, HTML.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="159"/>
        <source>All the mails are saved in the folder hierarchy similar to the mailbox folder structure.</source>
        <translation>Tutti i messaggi vengono salvati in una gerarchia di cartelle uguale alla struttura della cassetta postale.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="165"/>
        <source>Steps to register application with Azure AD</source>
        <translation>Passaggi per registrare un&apos;applicazione in Azure AD</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="195"/>
        <source>Select Format</source>
        <translation>Seleziona formato</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="195"/>
        <source>Select the format to save mail item</source>
        <translation>Seleziona il formato in cui salvare i messaggi</translation>
    </message>
</context>
<context>
    <name>korvale::CSaveFilterDlg</name>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="54"/>
        <source>Apply Filter</source>
        <translation>Applica filtro</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="56"/>
        <source>Auto Split</source>
        <translation>Divisione automatica</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="57"/>
        <source>Auto split PST file</source>
        <translation>Dividi automaticamente il file PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="61"/>
        <source>Exclude</source>
        <translation>Escludi</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="62"/>
        <source>&apos;Junk E-Mail&apos; Folder</source>
        <translation>Cartella «Posta indesiderata»</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="64"/>
        <source>&apos;Deleted Items&apos; Folder</source>
        <translation>Cartella «Posta eliminata»</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="70"/>
        <source>Save Data Within Date Range</source>
        <translation>Salva i dati in un intervallo di date</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="84"/>
        <source>From</source>
        <translation>Da</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="87"/>
        <source>To</source>
        <translation>A</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="93"/>
        <source>Ignore Mails From Senders</source>
        <translation>Ignora i messaggi di questi mittenti</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="96"/>
        <source>Add to List</source>
        <translation>Aggiungi all&apos;elenco</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="101"/>
        <source>Email Address</source>
        <translation>Indirizzo e-mail</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="104"/>
        <source>Specify senders to be excluded from all mailboxes</source>
        <translation>Indica i mittenti da escludere da tutte le cassette postali</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="113"/>
        <source>Click here to see details.</source>
        <translation>Fai clic qui per i dettagli.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="114"/>
        <source>Next</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="152"/>
        <source>No help page is set for this installation.</source>
        <translation>Per questa installazione non è impostata alcuna pagina di guida.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="171"/>
        <source>Email address is invalid, Please re-enter email.</source>
        <translation>L&apos;indirizzo e-mail non è valido. Inseriscilo di nuovo.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="187"/>
        <source>Select start date smaller than end date.</source>
        <translation>Scegli una data di inizio precedente alla data di fine.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="187"/>
        <source>Please select valid date range.</source>
        <translation>Seleziona un intervallo di date valido.</translation>
    </message>
</context>
<context>
    <name>korvale::CStartRecoveryDlg</name>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="44"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="144"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="242"/>
        <source>Select OLM File</source>
        <translation>Seleziona file OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="45"/>
        <source>Click &apos;Browse&apos; to select the mailbox.

Click &apos;Find&apos; to find mailbox database, if you are not aware of its location.</source>
        <translation>Fai clic su &apos;Sfoglia&apos; per selezionare la casella di posta.

Fai clic su &apos;Trova&apos; per trovare il database della casella se non ne conosci la posizione.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="52"/>
        <source>Browse</source>
        <translation>Sfoglia</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="53"/>
        <source>Find</source>
        <translation>Trova</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="57"/>
        <source>File Path</source>
        <translation>Percorso file</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="57"/>
        <source>File Size</source>
        <translation>Dimensione file</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="67"/>
        <source>Clear List</source>
        <translation>Svuota elenco</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="68"/>
        <source>Stop</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="69"/>
        <source>Convert</source>
        <translation>Converti</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="144"/>
        <source>OLM File (*.OLM *.olm)</source>
        <translation>File OLM (*.OLM *.olm)</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="150"/>
        <source>Select file path</source>
        <translation>Seleziona percorso</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="201"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="204"/>
        <source>Find Complete</source>
        <translation>Ricerca completata</translation>
    </message>
    <message numerus="yes">
        <location filename="../../search/StartRecoveryDlg.cpp" line="201"/>
        <source>Find process complete. %n OLM file(s) were found.</source>
        <translation>
            <numerusform>Ricerca completata. È stato trovato %n file OLM.</numerusform>
            <numerusform>Ricerca completata. Sono stati trovati %n file OLM.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="204"/>
        <source>No OLM files found.</source>
        <translation>Nessun file OLM trovato.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="218"/>
        <source>Stop Process</source>
        <translation>Interrompi processo</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="218"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="268"/>
        <source>Do you want to stop the current process?</source>
        <translation>Vuoi interrompere il processo in corso?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="243"/>
        <source>Previous scan results will be lost.
Do you want to scan the newly selected OLM mailbox?</source>
        <translation>I risultati dell&apos;analisi precedente andranno persi.
Vuoi analizzare la casella OLM appena selezionata?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="256"/>
        <source>Select OLM Mailbox</source>
        <translation>Seleziona casella OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="256"/>
        <source>Select an OLM file.</source>
        <translation>Seleziona un file OLM.</translation>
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
        <translation>Sì</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="49"/>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksJournalPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="178"/>
        <source>Task</source>
        <translation>Attività</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="179"/>
        <source>Subject:</source>
        <translation>Oggetto:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="180"/>
        <source>Due Date:</source>
        <translation>Scadenza:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="181"/>
        <source>Start Date:</source>
        <translation>Data di inizio:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="182"/>
        <source>Owner:</source>
        <translation>Proprietario:</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksView</name>
    <message>
        <location filename="../../preview/TasksView.cpp" line="83"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Cerca&gt;</translation>
    </message>
</context>
<context>
    <name>korvale::DesktopOpen</name>
    <message>
        <location filename="../../app/DesktopOpen.cpp" line="14"/>
        <source>No program to open this was found on this computer. You can open it yourself:

%1</source>
        <translation>Su questo computer non è stato trovato alcun programma per aprirlo. Puoi aprirlo tu stesso:

%1</translation>
    </message>
</context>
<context>
    <name>korvale::LogText</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="23"/>
        <source>Source File Location:</source>
        <translation>Percorso del file di origine:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Conversion Start Time:</source>
        <translation>Ora di inizio della conversione:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="25"/>
        <source>Conversion End Time:</source>
        <translation>Ora di fine della conversione:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="26"/>
        <source>Saving Start Time:</source>
        <translation>Ora di inizio del salvataggio:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="27"/>
        <source>Saving Completed Time:</source>
        <translation>Ora di fine del salvataggio:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="28"/>
        <source>Message</source>
        <translation>Messaggio</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="29"/>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="30"/>
        <source>Contact</source>
        <translation>Contatto</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="31"/>
        <source>Contact Group</source>
        <translation>Gruppo di contatti</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="32"/>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="33"/>
        <source>Task</source>
        <translation>Attività</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="34"/>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="35"/>
        <source>Folder</source>
        <translation>Cartella</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="36"/>
        <source>Item</source>
        <translation>Elemento</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="37"/>
        <source>Attachment</source>
        <translation>Allegato</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="38"/>
        <source>PST</source>
        <translation>PST</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="39"/>
        <source>Skipped Entry</source>
        <translation>Voce ignorata</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="40"/>
        <source>Converted</source>
        <translation>Convertito</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="41"/>
        <source>Failed</source>
        <translation>Non riuscito</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="42"/>
        <source>Skipped</source>
        <translation>Ignorato</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="43"/>
        <source>Unknown</source>
        <translation>Sconosciuto</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="44"/>
        <source>Login failed while creating .pst file</source>
        <translation>Accesso non riuscito durante la creazione del file .pst</translation>
    </message>
</context>
<context>
    <name>korvale::M365CredDlg</name>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="48"/>
        <source>Microsoft 365 Login Credentials</source>
        <translation>Credenziali di accesso a Microsoft 365</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="50"/>
        <source>Enter the information below to export mailboxes to Microsoft 365. You got these details while registering the application with  Microsoft Azure AD.</source>
        <translation>Inserire le informazioni seguenti per esportare le caselle di posta in Microsoft 365. Questi dati sono stati forniti durante la registrazione dell&apos;applicazione in  Microsoft Azure AD.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="55"/>
        <source>Steps to register application </source>
        <translation>Passaggi per registrare l&apos;applicazione </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="57"/>
        <source>Connect to Microsoft 365</source>
        <translation>Connetti a Microsoft 365</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="63"/>
        <source>Sign in as the mailbox owner in the browser instead (no client secret)</source>
        <translation>Accedi invece nel browser come proprietario della casella di posta (senza segreto client)</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="66"/>
        <source>Email Address:</source>
        <translation>Indirizzo e-mail:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="67"/>
        <source>Application (Client) ID:</source>
        <translation>ID applicazione (client):</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="68"/>
        <source>Directory (Tenant) ID:</source>
        <translation>ID directory (tenant):</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="69"/>
        <source>Client Secret Value:</source>
        <translation>Valore del segreto client:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="76"/>
        <source>Apply Filter</source>
        <translation>Applica filtro</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="76"/>
        <source>Next</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="92"/>
        <source>No address is set for this page.</source>
        <translation>Nessun indirizzo impostato per questa pagina.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="144"/>
        <source>Some or all of the fields are empty. Enter all fields to proceed.</source>
        <translation>Alcuni o tutti i campi sono vuoti. Compilare tutti i campi per procedere.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="152"/>
        <source>Finish the sign-in in the browser window that opens.</source>
        <translation>Completare l&apos;accesso nella finestra del browser che si apre.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="153"/>
        <source>Signing in to Microsoft 365...</source>
        <translation>Accesso a Microsoft 365 in corso...</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="200"/>
        <source>Login Failed.</source>
        <translation>Accesso non riuscito.</translation>
    </message>
</context>
<context>
    <name>korvale::MailListModel</name>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="68"/>
        <source>Importance</source>
        <translation>Priorità</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="69"/>
        <source>Message Type</source>
        <translation>Tipo di messaggio</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="70"/>
        <location filename="../../preview/MailListModel.cpp" line="129"/>
        <source>Attachment</source>
        <translation>Allegato</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="71"/>
        <source>From</source>
        <translation>Da</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="72"/>
        <source>To</source>
        <translation>A</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="73"/>
        <source>Subject</source>
        <translation>Oggetto</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="74"/>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="127"/>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="128"/>
        <source>Mail</source>
        <translation>Posta</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="198"/>
        <location filename="../../preview/MailListModel.cpp" line="201"/>
        <source>None</source>
        <translation>Nessuno</translation>
    </message>
</context>
<context>
    <name>korvale::NewPstFileOptionDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="90"/>
        <source>Destination Path:</source>
        <translation>Percorso di destinazione:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="93"/>
        <source>Save File Option</source>
        <translation>Opzioni di salvataggio</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="94"/>
        <source>Save each mailbox as individual PST</source>
        <translation>Salva ogni cassetta postale in un PST separato</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="96"/>
        <source>Save all mailboxes in single PST</source>
        <translation>Salva tutte le cassette postali in un unico PST</translation>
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
        <translation>Nessuna cassetta postale selezionata. Seleziona una cassetta postale da salvare.</translation>
    </message>
</context>
<context>
    <name>korvale::TasksListModel</name>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="128"/>
        <source>Message Type</source>
        <translation>Tipo di messaggio</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="129"/>
        <source>Attachment</source>
        <translation>Allegato</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="130"/>
        <source>Subject</source>
        <translation>Oggetto</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="131"/>
        <source>Due Date</source>
        <translation>Scadenza</translation>
    </message>
</context>
</TS>

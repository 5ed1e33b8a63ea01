<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>korvale::CCalendarPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="163"/>
        <source>Subject:</source>
        <translation>Oggetto:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="164"/>
        <source>Location:</source>
        <translation>Luogo:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="165"/>
        <source>Start Time:</source>
        <translation>Ora di inizio:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="166"/>
        <source>End Time:</source>
        <translation>Ora di fine:</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarView</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="122"/>
        <source>Previous</source>
        <translation>Precedente</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="123"/>
        <source>Next</source>
        <translation>Successivo</translation>
    </message>
</context>
<context>
    <name>korvale::CGoToDateDlg</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="139"/>
        <source>GO to Date</source>
        <translation>Vai alla data</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="140"/>
        <source>Date :</source>
        <translation>Data:</translation>
    </message>
</context>
<context>
    <name>korvale::CItemPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="63"/>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="150"/>
        <source>Attachments:</source>
        <translation>Allegati:</translation>
    </message>
</context>
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="164"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="167"/>
        <source>Log Report</source>
        <translation>Rapporto di log</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Item Type</source>
        <translation>Tipo di elemento</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="109"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Attachment</source>
        <translation>Allegato</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="108"/>
        <source>Item Type:</source>
        <translation>Tipo di elemento:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="110"/>
        <source>Description:</source>
        <translation>Descrizione:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="111"/>
        <source>Status:</source>
        <translation>Stato:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Description</source>
        <translation>Descrizione</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="140"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="152"/>
        <source>Save Log</source>
        <translation>Salva log</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="152"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>File di log (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="164"/>
        <source>File can&apos;t be opened</source>
        <translation>Impossibile aprire il file</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="167"/>
        <source>Log information saved at: </source>
        <translation>Informazioni di log salvate in: </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="118"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Cerca&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="166"/>
        <source>Arrange by %1</source>
        <translation>Disponi per %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="173"/>
        <source>Show in Groups</source>
        <translation>Mostra in gruppi</translation>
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
        <translation>Elementi totali:</translation>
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
        <translation>Seleziona casella OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="369"/>
        <source>Save Converted Mailbox</source>
        <translation>Salva casella convertita</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="370"/>
        <location filename="../../shell/MainFrame.cpp" line="915"/>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="371"/>
        <source>Switch Reading Pane</source>
        <translation>Cambia riquadro di lettura</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="372"/>
        <source>Log Report</source>
        <translation>Rapporto di log</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="373"/>
        <location filename="../../shell/MainFrame.cpp" line="874"/>
        <location filename="../../shell/MainFrame.cpp" line="878"/>
        <source>Update Wizard</source>
        <translation>Aggiornamento guidato</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <location filename="../../shell/MainFrame.cpp" line="885"/>
        <location filename="../../shell/MainFrame.cpp" line="888"/>
        <source>Help Topics</source>
        <translation>Argomenti della guida</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="150"/>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <source>Knowledgebase</source>
        <translation>Knowledge base</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="152"/>
        <location filename="../../shell/MainFrame.cpp" line="376"/>
        <source>Support</source>
        <translation>Assistenza</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Day</source>
        <translation>Giorno</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Work Week</source>
        <translation>Settimana lavorativa</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="380"/>
        <source>Week</source>
        <translation>Settimana</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="381"/>
        <source>Month</source>
        <translation>Mese</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="382"/>
        <source>Today</source>
        <translation>Oggi</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="383"/>
        <source>Go to Date</source>
        <translation>Vai alla data</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 A colori</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Grigio scuro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Bianco</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="394"/>
        <source>View Log Report</source>
        <translation>Visualizza rapporto di log</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="395"/>
        <source>View Help Topics</source>
        <translation>Visualizza argomenti della guida</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="396"/>
        <source>View Support Section</source>
        <translation>Visualizza sezione assistenza</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="397"/>
        <source>View Knowledgebase Section</source>
        <translation>Visualizza knowledge base</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="399"/>
        <source>Main Menu</source>
        <translation>Menu principale</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>View</source>
        <translation>Visualizza</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>Tools</source>
        <translation>Strumenti</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="401"/>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="406"/>
        <source>GoTo</source>
        <translation>Vai a</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="408"/>
        <source>Change Language</source>
        <translation>Cambia lingua</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="409"/>
        <source>Style</source>
        <translation>Stile</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Mail</source>
        <translation>Posta</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Contacts</source>
        <translation>Contatti</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Tasks</source>
        <translation>Attività</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="412"/>
        <source>Notes</source>
        <translation>Note</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="482"/>
        <source>ITEMS: %1</source>
        <translation>ELEMENTI: %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="482"/>
        <source>ITEMS: 0</source>
        <translation>ELEMENTI: 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="564"/>
        <source>The file no longer exists:

%1</source>
        <translation>Il file non esiste più:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="754"/>
        <source>Stop Process</source>
        <translation>Interrompi processo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="754"/>
        <source>Process aborted by the user.</source>
        <translation>Processo interrotto dall&apos;utente.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="765"/>
        <location filename="../../shell/MainFrame.cpp" line="770"/>
        <source>Conversion Complete</source>
        <translation>Conversione completata</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="765"/>
        <source>Conversion completed successfully.</source>
        <translation>Conversione completata correttamente.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="770"/>
        <source>No Data Found.</source>
        <translation>Nessun dato trovato.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="874"/>
        <source>No update address is set, so no update can be looked for.</source>
        <translation>Non è impostato alcun indirizzo di aggiornamento, quindi non è possibile cercare aggiornamenti.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="885"/>
        <source>No help page is set for this installation.</source>
        <translation>Per questa installazione non è impostata alcuna pagina di guida.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="894"/>
        <source>No address is set for this page.</source>
        <translation>Per questa pagina non è impostato alcun indirizzo.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="900"/>
        <source>This address is not a web page and is not opened:

%1</source>
        <translation>Questo indirizzo non è una pagina web e non viene aperto:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="909"/>
        <source>About Korvale Converter for OLM</source>
        <translation>Informazioni su Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="910"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, versione %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="915"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>Uscire da Korvale Converter for OLM?</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameViews.cpp" line="158"/>
        <source>On My Computer</source>
        <translation>Sul mio computer</translation>
    </message>
</context>
<context>
    <name>korvale::CNotesPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="216"/>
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
        <location filename="../../shell/ProgressDlg.cpp" line="150"/>
        <source>Please wait while loading item....</source>
        <translation>Attendere il caricamento dell&apos;elemento....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="71"/>
        <source>unknown</source>
        <translation>sconosciuto</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="81"/>
        <source>Processed %1 of %2 KB</source>
        <translation>Elaborati %1 di %2 KB</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="90"/>
        <source>Processing file step 1 of 3....</source>
        <translation>Elaborazione file, passo 1 di 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="95"/>
        <source>Processing tree Step 2 of 3....</source>
        <translation>Elaborazione albero, passo 2 di 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="100"/>
        <source>Processing headers Step 3 of 3....</source>
        <translation>Elaborazione intestazioni, passo 3 di 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="151"/>
        <location filename="../../shell/ProgressDlg.cpp" line="162"/>
        <source>Processing Folder:</source>
        <translation>Cartella in elaborazione:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="152"/>
        <location filename="../../shell/ProgressDlg.cpp" line="163"/>
        <source>Mail Subject:</source>
        <translation>Oggetto del messaggio:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="161"/>
        <source>Mailbox Name:</source>
        <translation>Nome della casella:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="171"/>
        <source>Please wait while loading items....</source>
        <translation>Attendere il caricamento degli elementi....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="186"/>
        <source>Stop Process</source>
        <translation>Interrompi processo</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="187"/>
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
        <location filename="../../preview/ReadingPane.cpp" line="205"/>
        <source>Open Attachment</source>
        <translation>Apri allegato</translation>
    </message>
</context>
<context>
    <name>korvale::CStartRecoveryDlg</name>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="44"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="147"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="248"/>
        <source>Select OLM File</source>
        <translation>Seleziona file OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="46"/>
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
        <location filename="../../search/StartRecoveryDlg.cpp" line="147"/>
        <source>OLM File (*.OLM *.olm)</source>
        <translation>File OLM (*.OLM *.olm)</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="153"/>
        <source>Select file path</source>
        <translation>Seleziona percorso</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="210"/>
        <source>Find Complete</source>
        <translation>Ricerca completata</translation>
    </message>
    <message numerus="yes">
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <source>Find process complete. %n OLM file(s) were found.</source>
        <translation>
            <numerusform>Ricerca completata. È stato trovato %n file OLM.</numerusform>
            <numerusform>Ricerca completata. Sono stati trovati %n file OLM.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="210"/>
        <source>No OLM files found.</source>
        <translation>Nessun file OLM trovato.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="224"/>
        <source>Stop Process</source>
        <translation>Interrompi processo</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="224"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="275"/>
        <source>Do you want to stop the current process?</source>
        <translation>Vuoi interrompere il processo in corso?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="249"/>
        <source>Previous scan results will be lost.
Do you want to scan the newly selected OLM mailbox?</source>
        <translation>I risultati dell&apos;analisi precedente andranno persi.
Vuoi analizzare la casella OLM appena selezionata?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="263"/>
        <source>Select OLM Mailbox</source>
        <translation>Seleziona casella OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="263"/>
        <source>Select an OLM file.</source>
        <translation>Seleziona un file OLM.</translation>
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
        <translation>Sì</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="46"/>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksJournalPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="192"/>
        <source>Task</source>
        <translation>Attività</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="193"/>
        <source>Subject:</source>
        <translation>Oggetto:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="194"/>
        <source>Due Date:</source>
        <translation>Scadenza:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="195"/>
        <source>Start Date:</source>
        <translation>Data di inizio:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="196"/>
        <source>Owner:</source>
        <translation>Proprietario:</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksView</name>
    <message>
        <location filename="../../preview/TasksView.cpp" line="95"/>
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
    <name>korvale::MailListModel</name>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="74"/>
        <source>Importance</source>
        <translation>Priorità</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="75"/>
        <source>Message Type</source>
        <translation>Tipo di messaggio</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="76"/>
        <location filename="../../preview/MailListModel.cpp" line="142"/>
        <source>Attachment</source>
        <translation>Allegato</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="77"/>
        <source>From</source>
        <translation>Da</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="78"/>
        <source>To</source>
        <translation>A</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="79"/>
        <source>Subject</source>
        <translation>Oggetto</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="80"/>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="140"/>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="141"/>
        <source>Mail</source>
        <translation>Posta</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="214"/>
        <location filename="../../preview/MailListModel.cpp" line="217"/>
        <source>None</source>
        <translation>Nessuno</translation>
    </message>
</context>
<context>
    <name>korvale::TasksListModel</name>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="145"/>
        <source>Message Type</source>
        <translation>Tipo di messaggio</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="146"/>
        <source>Attachment</source>
        <translation>Allegato</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="147"/>
        <source>Subject</source>
        <translation>Oggetto</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="148"/>
        <source>Due Date</source>
        <translation>Scadenza</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>korvale::CCalendarPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="163"/>
        <source>Subject:</source>
        <translation>Objet :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="164"/>
        <source>Location:</source>
        <translation>Emplacement :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="165"/>
        <source>Start Time:</source>
        <translation>Heure de début :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="166"/>
        <source>End Time:</source>
        <translation>Heure de fin :</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarView</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="122"/>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="123"/>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
</context>
<context>
    <name>korvale::CGoToDateDlg</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="139"/>
        <source>GO to Date</source>
        <translation>Aller à la date</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="140"/>
        <source>Date :</source>
        <translation>Date :</translation>
    </message>
</context>
<context>
    <name>korvale::CItemPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="63"/>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="150"/>
        <source>Attachments:</source>
        <translation>Pièces jointes :</translation>
    </message>
</context>
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="164"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="167"/>
        <source>Log Report</source>
        <translation>Rapport de journal</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Item Type</source>
        <translation>Type d&apos;élément</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="109"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="108"/>
        <source>Item Type:</source>
        <translation>Type d&apos;élément :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="110"/>
        <source>Description:</source>
        <translation>Description :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="111"/>
        <source>Status:</source>
        <translation>État :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="140"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="152"/>
        <source>Save Log</source>
        <translation>Enregistrer le journal</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="152"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>Fichier journal (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="164"/>
        <source>File can&apos;t be opened</source>
        <translation>Impossible d&apos;ouvrir le fichier</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="167"/>
        <source>Log information saved at: </source>
        <translation>Informations du journal enregistrées dans : </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="118"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Rechercher&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="166"/>
        <source>Arrange by %1</source>
        <translation>Réorganiser par %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="173"/>
        <source>Show in Groups</source>
        <translation>Afficher en groupes</translation>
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
        <translation>Nombre total d&apos;éléments :</translation>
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
        <translation>Sélectionner une boîte OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="369"/>
        <source>Save Converted Mailbox</source>
        <translation>Enregistrer la boîte convertie</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="370"/>
        <location filename="../../shell/MainFrame.cpp" line="915"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="371"/>
        <source>Switch Reading Pane</source>
        <translation>Basculer le volet de lecture</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="372"/>
        <source>Log Report</source>
        <translation>Rapport de journal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="373"/>
        <location filename="../../shell/MainFrame.cpp" line="874"/>
        <location filename="../../shell/MainFrame.cpp" line="878"/>
        <source>Update Wizard</source>
        <translation>Assistant de mise à jour</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <location filename="../../shell/MainFrame.cpp" line="885"/>
        <location filename="../../shell/MainFrame.cpp" line="888"/>
        <source>Help Topics</source>
        <translation>Rubriques d&apos;aide</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="150"/>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <source>Knowledgebase</source>
        <translation>Base de connaissances</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="152"/>
        <location filename="../../shell/MainFrame.cpp" line="376"/>
        <source>Support</source>
        <translation>Assistance</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Work Week</source>
        <translation>Semaine de travail</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="380"/>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="381"/>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="382"/>
        <source>Today</source>
        <translation>Aujourd&apos;hui</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="383"/>
        <source>Go to Date</source>
        <translation>Atteindre la date</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 Couleur</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Gris foncé</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Blanc</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="394"/>
        <source>View Log Report</source>
        <translation>Afficher le rapport de journal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="395"/>
        <source>View Help Topics</source>
        <translation>Afficher les rubriques d&apos;aide</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="396"/>
        <source>View Support Section</source>
        <translation>Afficher la section d&apos;assistance</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="397"/>
        <source>View Knowledgebase Section</source>
        <translation>Afficher la base de connaissances</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="399"/>
        <source>Main Menu</source>
        <translation>Menu principal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="401"/>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="406"/>
        <source>GoTo</source>
        <translation>Atteindre</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="408"/>
        <source>Change Language</source>
        <translation>Changer de langue</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="409"/>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Mail</source>
        <translation>Courrier</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="412"/>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="482"/>
        <source>ITEMS: %1</source>
        <translation>ÉLÉMENTS : %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="482"/>
        <source>ITEMS: 0</source>
        <translation>ÉLÉMENTS : 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="564"/>
        <source>The file no longer exists:

%1</source>
        <translation>Le fichier n&apos;existe plus :

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="754"/>
        <source>Stop Process</source>
        <translation>Arrêter le processus</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="754"/>
        <source>Process aborted by the user.</source>
        <translation>Processus interrompu par l&apos;utilisateur.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="765"/>
        <location filename="../../shell/MainFrame.cpp" line="770"/>
        <source>Conversion Complete</source>
        <translation>Conversion terminée</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="765"/>
        <source>Conversion completed successfully.</source>
        <translation>La conversion a réussi.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="770"/>
        <source>No Data Found.</source>
        <translation>Aucune donnée trouvée.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="874"/>
        <source>No update address is set, so no update can be looked for.</source>
        <translation>Aucune adresse de mise à jour n&apos;est définie ; aucune mise à jour ne peut donc être recherchée.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="885"/>
        <source>No help page is set for this installation.</source>
        <translation>Aucune page d&apos;aide n&apos;est définie pour cette installation.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="894"/>
        <source>No address is set for this page.</source>
        <translation>Aucune adresse n&apos;est définie pour cette page.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="900"/>
        <source>This address is not a web page and is not opened:

%1</source>
        <translation>Cette adresse n&apos;est pas une page web et n&apos;est pas ouverte :

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="909"/>
        <source>About Korvale Converter for OLM</source>
        <translation>À propos de Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="910"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, version %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="915"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>Voulez-vous quitter Korvale Converter for OLM ?</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameViews.cpp" line="158"/>
        <source>On My Computer</source>
        <translation>Sur mon ordinateur</translation>
    </message>
</context>
<context>
    <name>korvale::CNotesPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="216"/>
        <source>Notes</source>
        <translation>Notes</translation>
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
        <translation>Arrêter</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="57"/>
        <location filename="../../shell/ProgressDlg.cpp" line="150"/>
        <source>Please wait while loading item....</source>
        <translation>Veuillez patienter pendant le chargement de l&apos;élément....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="71"/>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="81"/>
        <source>Processed %1 of %2 KB</source>
        <translation>%1 Ko traités sur %2 Ko</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="90"/>
        <source>Processing file step 1 of 3....</source>
        <translation>Traitement du fichier, étape 1 sur 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="95"/>
        <source>Processing tree Step 2 of 3....</source>
        <translation>Traitement de l&apos;arborescence, étape 2 sur 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="100"/>
        <source>Processing headers Step 3 of 3....</source>
        <translation>Traitement des en-têtes, étape 3 sur 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="151"/>
        <location filename="../../shell/ProgressDlg.cpp" line="162"/>
        <source>Processing Folder:</source>
        <translation>Dossier en cours :</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="152"/>
        <location filename="../../shell/ProgressDlg.cpp" line="163"/>
        <source>Mail Subject:</source>
        <translation>Objet du message :</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="161"/>
        <source>Mailbox Name:</source>
        <translation>Nom de la boîte aux lettres :</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="171"/>
        <source>Please wait while loading items....</source>
        <translation>Veuillez patienter pendant le chargement des éléments....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="186"/>
        <source>Stop Process</source>
        <translation>Arrêter le processus</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="187"/>
        <source>The process can&apos;t be resumed from current stage.

Do you want to stop it?</source>
        <translation>Le processus ne pourra pas reprendre à partir de cette étape.

Voulez-vous l&apos;arrêter ?</translation>
    </message>
</context>
<context>
    <name>korvale::CReadingPaneFormView</name>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="106"/>
        <location filename="../../preview/ReadingPane.cpp" line="111"/>
        <source>Subject:</source>
        <translation>Objet :</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="107"/>
        <source>From:</source>
        <translation>De :</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="108"/>
        <source>To:</source>
        <translation>À :</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="109"/>
        <source>Cc:</source>
        <translation>Cc :</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="110"/>
        <source>Attachments:</source>
        <translation>Pièces jointes :</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="205"/>
        <source>Open Attachment</source>
        <translation>Ouvrir la pièce jointe</translation>
    </message>
</context>
<context>
    <name>korvale::CStartRecoveryDlg</name>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="44"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="147"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="248"/>
        <source>Select OLM File</source>
        <translation>Sélectionner un fichier OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="46"/>
        <source>Click &apos;Browse&apos; to select the mailbox.

Click &apos;Find&apos; to find mailbox database, if you are not aware of its location.</source>
        <translation>Cliquez sur « Parcourir » pour sélectionner la boîte aux lettres.

Cliquez sur « Rechercher » pour trouver la base de la boîte aux lettres si vous ne savez pas où elle se trouve.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="52"/>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="53"/>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="57"/>
        <source>File Path</source>
        <translation>Chemin du fichier</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="57"/>
        <source>File Size</source>
        <translation>Taille du fichier</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="67"/>
        <source>Clear List</source>
        <translation>Vider la liste</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="68"/>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="69"/>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="147"/>
        <source>OLM File (*.OLM *.olm)</source>
        <translation>Fichier OLM (*.OLM *.olm)</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="153"/>
        <source>Select file path</source>
        <translation>Sélectionner le chemin</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="210"/>
        <source>Find Complete</source>
        <translation>Recherche terminée</translation>
    </message>
    <message numerus="yes">
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <source>Find process complete. %n OLM file(s) were found.</source>
        <translation>
            <numerusform>Recherche terminée. %n fichier OLM a été trouvé.</numerusform>
            <numerusform>Recherche terminée. %n fichiers OLM ont été trouvés.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="210"/>
        <source>No OLM files found.</source>
        <translation>Aucun fichier OLM trouvé.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="224"/>
        <source>Stop Process</source>
        <translation>Arrêter le processus</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="224"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="275"/>
        <source>Do you want to stop the current process?</source>
        <translation>Voulez-vous arrêter le processus en cours ?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="249"/>
        <source>Previous scan results will be lost.
Do you want to scan the newly selected OLM mailbox?</source>
        <translation>Les résultats de l&apos;analyse précédente seront perdus.
Voulez-vous analyser la boîte OLM nouvellement sélectionnée ?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="263"/>
        <source>Select OLM Mailbox</source>
        <translation>Sélectionner une boîte OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="263"/>
        <source>Select an OLM file.</source>
        <translation>Sélectionnez un fichier OLM.</translation>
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
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="46"/>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksJournalPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="192"/>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="193"/>
        <source>Subject:</source>
        <translation>Objet :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="194"/>
        <source>Due Date:</source>
        <translation>Échéance :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="195"/>
        <source>Start Date:</source>
        <translation>Date de début :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="196"/>
        <source>Owner:</source>
        <translation>Propriétaire :</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksView</name>
    <message>
        <location filename="../../preview/TasksView.cpp" line="95"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Rechercher&gt;</translation>
    </message>
</context>
<context>
    <name>korvale::DesktopOpen</name>
    <message>
        <location filename="../../app/DesktopOpen.cpp" line="14"/>
        <source>No program to open this was found on this computer. You can open it yourself:

%1</source>
        <translation>Aucun programme permettant de l&apos;ouvrir n&apos;a été trouvé sur cet ordinateur. Vous pouvez l&apos;ouvrir vous-même :

%1</translation>
    </message>
</context>
<context>
    <name>korvale::LogText</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="23"/>
        <source>Source File Location:</source>
        <translation>Emplacement du fichier source :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Conversion Start Time:</source>
        <translation>Heure de début de la conversion :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="25"/>
        <source>Conversion End Time:</source>
        <translation>Heure de fin de la conversion :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="26"/>
        <source>Saving Start Time:</source>
        <translation>Heure de début de l&apos;enregistrement :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="27"/>
        <source>Saving Completed Time:</source>
        <translation>Heure de fin de l&apos;enregistrement :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="28"/>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="29"/>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="30"/>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="31"/>
        <source>Contact Group</source>
        <translation>Groupe de contacts</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="32"/>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="33"/>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="34"/>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="35"/>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="36"/>
        <source>Item</source>
        <translation>Élément</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="37"/>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="38"/>
        <source>PST</source>
        <translation>PST</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="39"/>
        <source>Skipped Entry</source>
        <translation>Entrée ignorée</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="40"/>
        <source>Converted</source>
        <translation>Converti</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="41"/>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="42"/>
        <source>Skipped</source>
        <translation>Ignoré</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="43"/>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="44"/>
        <source>Login failed while creating .pst file</source>
        <translation>Échec de la connexion lors de la création du fichier .pst</translation>
    </message>
</context>
<context>
    <name>korvale::MailListModel</name>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="74"/>
        <source>Importance</source>
        <translation>Importance</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="75"/>
        <source>Message Type</source>
        <translation>Type de message</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="76"/>
        <location filename="../../preview/MailListModel.cpp" line="142"/>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="77"/>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="78"/>
        <source>To</source>
        <translation>À</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="79"/>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="80"/>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="140"/>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="141"/>
        <source>Mail</source>
        <translation>Courrier</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="214"/>
        <location filename="../../preview/MailListModel.cpp" line="217"/>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
</context>
<context>
    <name>korvale::TasksListModel</name>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="145"/>
        <source>Message Type</source>
        <translation>Type de message</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="146"/>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="147"/>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="148"/>
        <source>Due Date</source>
        <translation>Échéance</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="19"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="63"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="66"/>
        <source>Log Report</source>
        <translation>Rapport de journal</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Item Type</source>
        <translation>Type d&apos;élément</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="39"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="51"/>
        <source>Save Log</source>
        <translation>Enregistrer le journal</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="51"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>Fichier journal (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="63"/>
        <source>File can&apos;t be opened</source>
        <translation>Impossible d&apos;ouvrir le fichier</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="66"/>
        <source>Log information saved at: </source>
        <translation>Informations du journal enregistrées dans : </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="79"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Rechercher&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="128"/>
        <source>Arrange by %1</source>
        <translation>Réorganiser par %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="135"/>
        <source>Show in Groups</source>
        <translation>Afficher en groupes</translation>
    </message>
</context>
<context>
    <name>korvale::CMainFrame</name>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="98"/>
        <location filename="../../shell/MainFrame.cpp" line="431"/>
        <source>Total Items:</source>
        <translation>Nombre total d&apos;éléments :</translation>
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
        <translation>Sélectionner une boîte OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <source>Save Converted Mailbox</source>
        <translation>Enregistrer la boîte convertie</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <location filename="../../shell/MainFrame.cpp" line="881"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="376"/>
        <source>Switch Reading Pane</source>
        <translation>Basculer le volet de lecture</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>Log Report</source>
        <translation>Rapport de journal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <location filename="../../shell/MainFrame.cpp" line="848"/>
        <source>Update Wizard</source>
        <translation>Assistant de mise à jour</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Help Topics</source>
        <translation>Rubriques d&apos;aide</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="380"/>
        <source>Knowledgebase</source>
        <translation>Base de connaissances</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="381"/>
        <source>Support</source>
        <translation>Assistance</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="382"/>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="383"/>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>Work Week</source>
        <translation>Semaine de travail</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="387"/>
        <source>Today</source>
        <translation>Aujourd&apos;hui</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="388"/>
        <source>Go to Date</source>
        <translation>Atteindre la date</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 Couleur</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="390"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Gris foncé</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="391"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Blanc</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="392"/>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="393"/>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="394"/>
        <source>German</source>
        <translation>Allemand</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="395"/>
        <source>Italian</source>
        <translation>Italien</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="396"/>
        <source>Spanish</source>
        <translation>Espagnol</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="401"/>
        <source>View Log Report</source>
        <translation>Afficher le rapport de journal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="402"/>
        <source>View Help Topics</source>
        <translation>Afficher les rubriques d&apos;aide</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="403"/>
        <source>View Support Section</source>
        <translation>Afficher la section d&apos;assistance</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="404"/>
        <source>View Knowledgebase Section</source>
        <translation>Afficher la base de connaissances</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="406"/>
        <source>Main Menu</source>
        <translation>Menu principal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="408"/>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="413"/>
        <source>GoTo</source>
        <translation>Atteindre</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="414"/>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="415"/>
        <source>Change Language</source>
        <translation>Changer de langue</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="416"/>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Mail</source>
        <translation>Courrier</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="419"/>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="492"/>
        <source>ITEMS: %1</source>
        <translation>ÉLÉMENTS : %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="492"/>
        <source>ITEMS: 0</source>
        <translation>ÉLÉMENTS : 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="720"/>
        <source>Stop Process</source>
        <translation>Arrêter le processus</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="720"/>
        <source>Process aborted by the user.</source>
        <translation>Processus interrompu par l&apos;utilisateur.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="731"/>
        <location filename="../../shell/MainFrame.cpp" line="736"/>
        <source>Conversion Complete</source>
        <translation>Conversion terminée</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="731"/>
        <source>Conversion completed successfully.</source>
        <translation>La conversion a réussi.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="736"/>
        <source>No Data Found.</source>
        <translation>Aucune donnée trouvée.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="849"/>
        <source>No update address is set, so no update can be looked for. This version is the latest one available to you.</source>
        <translation>Aucune adresse de mise à jour n&apos;est définie ; aucune mise à jour ne peut donc être recherchée. Cette version est la plus récente dont vous disposez.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="875"/>
        <source>About Korvale Converter for OLM</source>
        <translation>À propos de Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="876"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, version %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="881"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>Voulez-vous quitter Korvale Converter for OLM ?</translation>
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
        <location filename="../../shell/ProgressDlg.cpp" line="143"/>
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
        <location filename="../../shell/ProgressDlg.cpp" line="144"/>
        <location filename="../../shell/ProgressDlg.cpp" line="158"/>
        <source>Processing Folder:</source>
        <translation>Dossier en cours :</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="145"/>
        <location filename="../../shell/ProgressDlg.cpp" line="159"/>
        <source>Mail Subject:</source>
        <translation>Objet du message :</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="157"/>
        <source>Mailbox Name:</source>
        <translation>Nom de la boîte aux lettres :</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="167"/>
        <source>Please wait while loading items....</source>
        <translation>Veuillez patienter pendant le chargement des éléments....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="176"/>
        <source>Stop Process</source>
        <translation>Arrêter le processus</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="177"/>
        <source>The process can&apos;t be resumed from current stage.

Do you want to stop it?</source>
        <translation>Le processus ne pourra pas reprendre à partir de cette étape.

Voulez-vous l&apos;arrêter ?</translation>
    </message>
</context>
<context>
    <name>korvale::CReadingPaneFormView</name>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="104"/>
        <location filename="../../preview/ReadingPane.cpp" line="109"/>
        <source>Subject:</source>
        <translation>Objet :</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="105"/>
        <source>From:</source>
        <translation>De :</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="106"/>
        <source>To:</source>
        <translation>À :</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="107"/>
        <source>Cc:</source>
        <translation>Cc :</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="108"/>
        <source>Attachments:</source>
        <translation>Pièces jointes :</translation>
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
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <source>Find process complete. %1 OLM files were found.</source>
        <translation>Recherche terminée. %1 fichiers OLM ont été trouvés.</translation>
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
        <location filename="../../app/MessageDlg.cpp" line="38"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="42"/>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="43"/>
        <source>No</source>
        <translation>Non</translation>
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
        <location filename="../../preview/MailListModel.cpp" line="141"/>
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
        <location filename="../../preview/MailListModel.cpp" line="139"/>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="140"/>
        <source>Mail</source>
        <translation>Courrier</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="201"/>
        <location filename="../../preview/MailListModel.cpp" line="205"/>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
</context>
</TS>

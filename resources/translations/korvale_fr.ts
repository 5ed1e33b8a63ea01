<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>korvale::CAppendDateNew</name>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="76"/>
        <source>Select Outlook Profile and PST</source>
        <translation>Sélectionner un profil Outlook et un PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="77"/>
        <source>Save the converted mailbox to an existing MS Outlook profile (as a separate PST) or append data to an existing PST</source>
        <translation>Enregistrer la boîte aux lettres convertie dans un profil MS Outlook existant (dans un PST distinct) ou ajouter les données à un PST existant</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="81"/>
        <source>Save to MS Outlook Profile</source>
        <translation>Enregistrer dans un profil MS Outlook</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="83"/>
        <source>Append to existing PST</source>
        <translation>Ajouter à un PST existant</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="94"/>
        <source>Profile Name</source>
        <translation>Nom du profil</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="95"/>
        <source>No Outlook profile on this computer. To save the converted mailbox into an existing PST file, choose &quot;Append to existing PST&quot;.</source>
        <translation>Aucun profil Outlook sur cet ordinateur. Pour enregistrer la boîte aux lettres convertie dans un fichier PST existant, choisissez « Ajouter à un PST existant ».</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="105"/>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="109"/>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="109"/>
        <source>Apply Advance Filter</source>
        <translation>Appliquer un filtre avancé</translation>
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
        <translation>Aucun profil MS Outlook trouvé.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="181"/>
        <source>Select Outlook PST file</source>
        <translation>Sélectionner un fichier PST Outlook</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="204"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="220"/>
        <source>Select a profile to continue.</source>
        <translation>Sélectionnez un profil pour continuer.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="209"/>
        <source>Converted</source>
        <translation>Converti</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="241"/>
        <source>PST File</source>
        <translation>Fichier PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="251"/>
        <source>Invalid Outlook PST file selected.Select a valid Outlook PST to save mails.</source>
        <translation>Fichier PST Outlook non valide. Sélectionnez un PST Outlook valide pour enregistrer les messages.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="256"/>
        <source>The PST file is in use by another program. Close it there, then save again.</source>
        <translation>Le fichier PST est utilisé par un autre programme. Fermez-le dans ce programme, puis enregistrez de nouveau.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="263"/>
        <source>File Password</source>
        <translation>Mot de passe du fichier</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="263"/>
        <source>Password mismatch.Enter correct password.</source>
        <translation>Mot de passe incorrect. Saisissez le bon mot de passe.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveDialogContext.cpp" line="17"/>
        <source>PST File (*.PST *.pst)</source>
        <translation>Fichier PST (*.PST *.pst)</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="150"/>
        <source>Subject:</source>
        <translation>Objet :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="151"/>
        <source>Location:</source>
        <translation>Emplacement :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="152"/>
        <source>Start Time:</source>
        <translation>Heure de début :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="153"/>
        <source>End Time:</source>
        <translation>Heure de fin :</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarView</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="109"/>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="110"/>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
</context>
<context>
    <name>korvale::CDestinationDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="28"/>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="32"/>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="32"/>
        <source>Apply Advance Filter</source>
        <translation>Appliquer un filtre avancé</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="51"/>
        <source>Select Destination:</source>
        <translation>Sélectionner la destination :</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="68"/>
        <source>The output folder cannot be created in %1. Choose another folder.</source>
        <translation>Le dossier de sortie ne peut pas être créé dans %1. Choisissez un autre dossier.</translation>
    </message>
</context>
<context>
    <name>korvale::CEnterPstPwdDlg</name>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="30"/>
        <source>Enter Password</source>
        <translation>Saisir le mot de passe</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="31"/>
        <source>Enter the password of selected Profile/PST to save converted mailbox.</source>
        <translation>Saisissez le mot de passe du profil ou du PST sélectionné pour enregistrer la boîte aux lettres convertie.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="36"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="40"/>
        <source>Password:</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="58"/>
        <source>Save as PST File</source>
        <translation>Enregistrer en fichier PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="58"/>
        <source>Enter Outlook PST file password to proceed.</source>
        <translation>Saisissez le mot de passe du fichier PST Outlook pour continuer.</translation>
    </message>
</context>
<context>
    <name>korvale::CGoToDateDlg</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="120"/>
        <source>GO to Date</source>
        <translation>Aller à la date</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="121"/>
        <source>Date :</source>
        <translation>Date :</translation>
    </message>
</context>
<context>
    <name>korvale::CItemPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="61"/>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="136"/>
        <source>Attachments:</source>
        <translation>Pièces jointes :</translation>
    </message>
</context>
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="115"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="158"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="161"/>
        <source>Log Report</source>
        <translation>Rapport de journal</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Item Type</source>
        <translation>Type d&apos;élément</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="105"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="104"/>
        <source>Item Type:</source>
        <translation>Type d&apos;élément :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="106"/>
        <source>Description:</source>
        <translation>Description :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="107"/>
        <source>Status:</source>
        <translation>État :</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="134"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="146"/>
        <source>Save Log</source>
        <translation>Enregistrer le journal</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="146"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>Fichier journal (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="158"/>
        <source>File can&apos;t be opened</source>
        <translation>Impossible d&apos;ouvrir le fichier</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="161"/>
        <source>Log information saved at: </source>
        <translation>Informations du journal enregistrées dans : </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="101"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Rechercher&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="137"/>
        <source>Arrange by %1</source>
        <translation>Réorganiser par %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="144"/>
        <source>Show in Groups</source>
        <translation>Afficher en groupes</translation>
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
        <translation>Nombre total d&apos;éléments :</translation>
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
        <translation>Sélectionner une boîte OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="348"/>
        <source>Save Converted Mailbox</source>
        <translation>Enregistrer la boîte convertie</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="349"/>
        <location filename="../../shell/MainFrame.cpp" line="833"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="350"/>
        <source>Switch Reading Pane</source>
        <translation>Basculer le volet de lecture</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="351"/>
        <source>Log Report</source>
        <translation>Rapport de journal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="352"/>
        <location filename="../../shell/MainFrame.cpp" line="791"/>
        <location filename="../../shell/MainFrame.cpp" line="795"/>
        <source>Update Wizard</source>
        <translation>Assistant de mise à jour</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="353"/>
        <location filename="../../shell/MainFrame.cpp" line="802"/>
        <location filename="../../shell/MainFrame.cpp" line="805"/>
        <source>Help Topics</source>
        <translation>Rubriques d&apos;aide</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="145"/>
        <location filename="../../shell/MainFrame.cpp" line="354"/>
        <source>Knowledgebase</source>
        <translation>Base de connaissances</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="147"/>
        <location filename="../../shell/MainFrame.cpp" line="355"/>
        <source>Support</source>
        <translation>Assistance</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="356"/>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="357"/>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="358"/>
        <source>Work Week</source>
        <translation>Semaine de travail</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="359"/>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="360"/>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="361"/>
        <source>Today</source>
        <translation>Aujourd&apos;hui</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="362"/>
        <source>Go to Date</source>
        <translation>Atteindre la date</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="363"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 Couleur</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="364"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Gris foncé</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="365"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Blanc</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="372"/>
        <source>View Log Report</source>
        <translation>Afficher le rapport de journal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="373"/>
        <source>View Help Topics</source>
        <translation>Afficher les rubriques d&apos;aide</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <source>View Support Section</source>
        <translation>Afficher la section d&apos;assistance</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <source>View Knowledgebase Section</source>
        <translation>Afficher la base de connaissances</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>Main Menu</source>
        <translation>Menu principal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>GoTo</source>
        <translation>Atteindre</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Change Language</source>
        <translation>Changer de langue</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="387"/>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Mail</source>
        <translation>Courrier</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="390"/>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="450"/>
        <source>ITEMS: %1</source>
        <translation>ÉLÉMENTS : %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="450"/>
        <source>ITEMS: 0</source>
        <translation>ÉLÉMENTS : 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="505"/>
        <source>The file no longer exists:

%1</source>
        <translation>Le fichier n&apos;existe plus :

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="683"/>
        <location filename="../../shell/MainFrameSave.cpp" line="82"/>
        <source>Stop Process</source>
        <translation>Arrêter le processus</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="683"/>
        <location filename="../../shell/MainFrameSave.cpp" line="82"/>
        <source>Process aborted by the user.</source>
        <translation>Processus interrompu par l&apos;utilisateur.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="694"/>
        <location filename="../../shell/MainFrame.cpp" line="699"/>
        <source>Conversion Complete</source>
        <translation>Conversion terminée</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="694"/>
        <source>Conversion completed successfully.</source>
        <translation>La conversion a réussi.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="699"/>
        <source>No Data Found.</source>
        <translation>Aucune donnée trouvée.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="791"/>
        <source>No update address is set, so no update can be looked for.</source>
        <translation>Aucune adresse de mise à jour n&apos;est définie ; aucune mise à jour ne peut donc être recherchée.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="802"/>
        <source>No help page is set for this installation.</source>
        <translation>Aucune page d&apos;aide n&apos;est définie pour cette installation.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="811"/>
        <source>No address is set for this page.</source>
        <translation>Aucune adresse n&apos;est définie pour cette page.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="817"/>
        <source>This address is not a web page and is not opened:

%1</source>
        <translation>Cette adresse n&apos;est pas une page web et n&apos;est pas ouverte :

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="826"/>
        <source>About Korvale Converter for OLM</source>
        <translation>À propos de Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="827"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, version %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="833"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>Voulez-vous quitter Korvale Converter for OLM ?</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameViews.cpp" line="152"/>
        <source>On My Computer</source>
        <translation>Sur mon ordinateur</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="86"/>
        <source>Login Failed</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="87"/>
        <source>Login failed while creating .pst file</source>
        <translation>Échec de la connexion lors de la création du fichier .pst</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="94"/>
        <location filename="../../shell/MainFrameSave.cpp" line="101"/>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="95"/>
        <source>Saving stopped because the PST file could not be written. It keeps what was saved before.</source>
        <translation>L&apos;enregistrement s&apos;est arrêté car le fichier PST n&apos;a pas pu être écrit. Il conserve ce qui avait été enregistré auparavant.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="101"/>
        <source>This kind of output is not available in this version.</source>
        <translation>Ce type de sortie n&apos;est pas disponible dans cette version.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="114"/>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="115"/>
        <source>The PST file was written but could not be added to the Outlook profile:</source>
        <translation>Le fichier PST a été écrit mais n&apos;a pas pu être ajouté au profil Outlook :</translation>
    </message>
</context>
<context>
    <name>korvale::CMultipleSaveDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="117"/>
        <source>Select the destination Path:</source>
        <translation>Sélectionnez le chemin de destination :</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="120"/>
        <source>Select Destination </source>
        <translation>Sélectionner la destination </translation>
    </message>
</context>
<context>
    <name>korvale::CNotesPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="200"/>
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
        <location filename="../../shell/ProgressDlg.cpp" line="141"/>
        <source>Please wait while loading item....</source>
        <translation>Veuillez patienter pendant le chargement de l&apos;élément....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="70"/>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="79"/>
        <source>Processed %1 of %2 KB</source>
        <translation>%1 Ko traités sur %2 Ko</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="88"/>
        <source>Processing file step 1 of 3....</source>
        <translation>Traitement du fichier, étape 1 sur 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="93"/>
        <source>Processing tree Step 2 of 3....</source>
        <translation>Traitement de l&apos;arborescence, étape 2 sur 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="98"/>
        <source>Processing headers Step 3 of 3....</source>
        <translation>Traitement des en-têtes, étape 3 sur 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="143"/>
        <location filename="../../shell/ProgressDlg.cpp" line="155"/>
        <source>Processing Folder:</source>
        <translation>Dossier en cours :</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="145"/>
        <location filename="../../shell/ProgressDlg.cpp" line="157"/>
        <source>Mail Subject:</source>
        <translation>Objet du message :</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="154"/>
        <source>Mailbox Name:</source>
        <translation>Nom de la boîte aux lettres :</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="165"/>
        <source>Please wait while loading items....</source>
        <translation>Veuillez patienter pendant le chargement des éléments....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="180"/>
        <source>Stop Process</source>
        <translation>Arrêter le processus</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="180"/>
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
        <location filename="../../preview/ReadingPane.cpp" line="196"/>
        <source>Open Attachment</source>
        <translation>Ouvrir la pièce jointe</translation>
    </message>
</context>
<context>
    <name>korvale::CSaveCompleteDialog</name>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="19"/>
        <source>Conversion Completed</source>
        <translation>Conversion terminée</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="26"/>
        <source>Selected Mailboxes Converted  and Saved Successfully.</source>
        <translation>Les boîtes aux lettres sélectionnées ont été converties et enregistrées.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="29"/>
        <source>The selected mailboxes were saved, but not everything could be converted:</source>
        <translation>Les boîtes aux lettres sélectionnées ont été enregistrées, mais tout n&apos;a pas pu être converti :</translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="31"/>
        <source>%n item(s) could not be converted.</source>
        <translation>
            <numerusform>%n élément n&apos;a pas pu être converti.</numerusform>
            <numerusform>%n éléments n&apos;ont pas pu être convertis.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="33"/>
        <source>%n attachment(s) are missing from the archive.</source>
        <translation>
            <numerusform>%n pièce jointe manque dans l&apos;archive.</numerusform>
            <numerusform>%n pièces jointes manquent dans l&apos;archive.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="35"/>
        <source>%n damaged archive entry(ies) were skipped.</source>
        <translation>
            <numerusform>%n entrée endommagée de l&apos;archive a été ignorée.</numerusform>
            <numerusform>%n entrées endommagées de l&apos;archive ont été ignorées.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="36"/>
        <source>The log report lists each of them.</source>
        <translation>Le rapport de journal les répertorie un par un.</translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="40"/>
        <source>%n item(s) were already in the mailbox from an earlier export and were not sent again.</source>
        <translation>
            <numerusform>%n élément se trouvait déjà dans la boîte aux lettres depuis une exportation précédente et n&apos;a pas été renvoyé.</numerusform>
            <numerusform>%n éléments se trouvaient déjà dans la boîte aux lettres depuis une exportation précédente et n&apos;ont pas été renvoyés.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="51"/>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="87"/>
        <source>Open Containing Folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="54"/>
        <source>View Log Report</source>
        <translation>Afficher le rapport de journal</translation>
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
        <translation>Enregistrer le fichier</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="40"/>
        <source>Select the appropriate option to Save/Export selected items.</source>
        <translation>Sélectionnez l&apos;option voulue pour enregistrer ou exporter les éléments sélectionnés.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="42"/>
        <source>Save As PST</source>
        <translation>Enregistrer en PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="42"/>
        <source>Export to Existing Outlook Profile</source>
        <translation>Exporter vers un profil Outlook existant</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="43"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="148"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="184"/>
        <source>Export to Microsoft 365</source>
        <translation>Exporter vers Microsoft 365</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="43"/>
        <source>Other Formats</source>
        <translation>Autres formats</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="54"/>
        <source>Select</source>
        <translation>Sélectionner</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="61"/>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="84"/>
        <source>No address is set for this page.</source>
        <translation>Aucune adresse n&apos;est définie pour cette page.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="136"/>
        <source>Save as PST</source>
        <translation>Enregistrer en PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="137"/>
        <source>Select this option if you want to save the converted mailbox as a new PST file.</source>
        <translation>Choisissez cette option pour enregistrer la boîte aux lettres convertie dans un nouveau fichier PST.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="140"/>
        <source>Export to Existing Outlook Profile.</source>
        <translation>Exporter vers un profil Outlook existant.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="141"/>
        <source>This option allows you to save the converted mailbox as a part of an existing MS Outlook profile.</source>
        <translation>Cette option enregistre la boîte aux lettres convertie dans un profil MS Outlook existant.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="143"/>
        <source>This will not make any changes to the settings of your exisitng profile. If the selected profile is password protected, you will be asked to provide the password.</source>
        <translation>Les paramètres de votre profil existant ne sont pas modifiés. Si le profil sélectionné est protégé par un mot de passe, celui-ci vous sera demandé.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="149"/>
        <source>To export mailboxes to your Microsoft 365 account, you must:</source>
        <translation>Pour exporter des boîtes aux lettres vers votre compte Microsoft 365, vous devez :</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="150"/>
        <source>Register an application with Azure AD.</source>
        <translation>Inscrire une application auprès d&apos;Azure AD.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="152"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="185"/>
        <source>Export to Microsoft 365 is not available in this version.</source>
        <translation>L&apos;exportation vers Microsoft 365 n&apos;est pas disponible dans cette version.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="155"/>
        <source>Other Formats.</source>
        <translation>Autres formats.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="157"/>
        <source>You can save the mails of the converted mailbox in other formats as well like MSG, EML, RTF, PDF, HTML.</source>
        <translation>Vous pouvez aussi enregistrer les messages de la boîte aux lettres convertie dans d&apos;autres formats : MSG, EML, RTF, PDF, HTML.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="159"/>
        <source>All the mails are saved in the folder hierarchy similar to the mailbox folder structure.</source>
        <translation>Tous les messages sont enregistrés dans une arborescence de dossiers identique à celle de la boîte aux lettres.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="165"/>
        <source>Steps to register application with Azure AD</source>
        <translation>Étapes pour inscrire une application auprès d&apos;Azure AD</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="195"/>
        <source>Select Format</source>
        <translation>Sélectionner le format</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="195"/>
        <source>Select the format to save mail item</source>
        <translation>Sélectionnez le format d&apos;enregistrement des messages</translation>
    </message>
</context>
<context>
    <name>korvale::CSaveFilterDlg</name>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="54"/>
        <source>Apply Filter</source>
        <translation>Appliquer un filtre</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="56"/>
        <source>Auto Split</source>
        <translation>Fractionnement automatique</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="57"/>
        <source>Auto split PST file</source>
        <translation>Fractionner automatiquement le fichier PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="61"/>
        <source>Exclude</source>
        <translation>Exclure</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="62"/>
        <source>&apos;Junk E-Mail&apos; Folder</source>
        <translation>Dossier « Courrier indésirable »</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="64"/>
        <source>&apos;Deleted Items&apos; Folder</source>
        <translation>Dossier « Éléments supprimés »</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="70"/>
        <source>Save Data Within Date Range</source>
        <translation>Enregistrer les données dans une plage de dates</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="84"/>
        <source>From</source>
        <translation>Du</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="87"/>
        <source>To</source>
        <translation>Au</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="93"/>
        <source>Ignore Mails From Senders</source>
        <translation>Ignorer les messages de ces expéditeurs</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="96"/>
        <source>Add to List</source>
        <translation>Ajouter à la liste</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="101"/>
        <source>Email Address</source>
        <translation>Adresse e-mail</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="104"/>
        <source>Specify senders to be excluded from all mailboxes</source>
        <translation>Indiquez les expéditeurs à exclure de toutes les boîtes aux lettres</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="113"/>
        <source>Click here to see details.</source>
        <translation>Cliquez ici pour voir les détails.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="114"/>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="152"/>
        <source>No help page is set for this installation.</source>
        <translation>Aucune page d&apos;aide n&apos;est définie pour cette installation.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="171"/>
        <source>Email address is invalid, Please re-enter email.</source>
        <translation>L&apos;adresse e-mail n&apos;est pas valide. Saisissez-la de nouveau.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="187"/>
        <source>Select start date smaller than end date.</source>
        <translation>Choisissez une date de début antérieure à la date de fin.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="187"/>
        <source>Please select valid date range.</source>
        <translation>Sélectionnez une plage de dates valide.</translation>
    </message>
</context>
<context>
    <name>korvale::CStartRecoveryDlg</name>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="44"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="144"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="242"/>
        <source>Select OLM File</source>
        <translation>Sélectionner un fichier OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="45"/>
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
        <location filename="../../search/StartRecoveryDlg.cpp" line="144"/>
        <source>OLM File (*.OLM *.olm)</source>
        <translation>Fichier OLM (*.OLM *.olm)</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="150"/>
        <source>Select file path</source>
        <translation>Sélectionner le chemin</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="201"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="204"/>
        <source>Find Complete</source>
        <translation>Recherche terminée</translation>
    </message>
    <message numerus="yes">
        <location filename="../../search/StartRecoveryDlg.cpp" line="201"/>
        <source>Find process complete. %n OLM file(s) were found.</source>
        <translation>
            <numerusform>Recherche terminée. %n fichier OLM a été trouvé.</numerusform>
            <numerusform>Recherche terminée. %n fichiers OLM ont été trouvés.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="204"/>
        <source>No OLM files found.</source>
        <translation>Aucun fichier OLM trouvé.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="218"/>
        <source>Stop Process</source>
        <translation>Arrêter le processus</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="218"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="268"/>
        <source>Do you want to stop the current process?</source>
        <translation>Voulez-vous arrêter le processus en cours ?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="243"/>
        <source>Previous scan results will be lost.
Do you want to scan the newly selected OLM mailbox?</source>
        <translation>Les résultats de l&apos;analyse précédente seront perdus.
Voulez-vous analyser la boîte OLM nouvellement sélectionnée ?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="256"/>
        <source>Select OLM Mailbox</source>
        <translation>Sélectionner une boîte OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="256"/>
        <source>Select an OLM file.</source>
        <translation>Sélectionnez un fichier OLM.</translation>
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
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="49"/>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksJournalPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="178"/>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="179"/>
        <source>Subject:</source>
        <translation>Objet :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="180"/>
        <source>Due Date:</source>
        <translation>Échéance :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="181"/>
        <source>Start Date:</source>
        <translation>Date de début :</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="182"/>
        <source>Owner:</source>
        <translation>Propriétaire :</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksView</name>
    <message>
        <location filename="../../preview/TasksView.cpp" line="83"/>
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
    <name>korvale::M365CredDlg</name>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="48"/>
        <source>Microsoft 365 Login Credentials</source>
        <translation>Identifiants de connexion Microsoft 365</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="50"/>
        <source>Enter the information below to export mailboxes to Microsoft 365. You got these details while registering the application with  Microsoft Azure AD.</source>
        <translation>Saisissez les informations ci-dessous pour exporter les boîtes aux lettres vers Microsoft 365. Vous avez obtenu ces informations lors de l&apos;inscription de l&apos;application auprès de  Microsoft Azure AD.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="55"/>
        <source>Steps to register application </source>
        <translation>Étapes pour inscrire l&apos;application </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="57"/>
        <source>Connect to Microsoft 365</source>
        <translation>Se connecter à Microsoft 365</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="63"/>
        <source>Sign in as the mailbox owner in the browser instead (no client secret)</source>
        <translation>Se connecter plutôt dans le navigateur en tant que propriétaire de la boîte aux lettres (sans secret client)</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="66"/>
        <source>Email Address:</source>
        <translation>Adresse e-mail :</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="67"/>
        <source>Application (Client) ID:</source>
        <translation>ID d&apos;application (client) :</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="68"/>
        <source>Directory (Tenant) ID:</source>
        <translation>ID de l&apos;annuaire (locataire) :</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="69"/>
        <source>Client Secret Value:</source>
        <translation>Valeur du secret client :</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="76"/>
        <source>Apply Filter</source>
        <translation>Appliquer un filtre</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="76"/>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="92"/>
        <source>No address is set for this page.</source>
        <translation>Aucune adresse n&apos;est définie pour cette page.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="144"/>
        <source>Some or all of the fields are empty. Enter all fields to proceed.</source>
        <translation>Certains champs ou tous les champs sont vides. Remplissez tous les champs pour continuer.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="152"/>
        <source>Finish the sign-in in the browser window that opens.</source>
        <translation>Terminez la connexion dans la fenêtre du navigateur qui s&apos;ouvre.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="153"/>
        <source>Signing in to Microsoft 365...</source>
        <translation>Connexion à Microsoft 365...</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="200"/>
        <source>Login Failed.</source>
        <translation>Échec de la connexion.</translation>
    </message>
</context>
<context>
    <name>korvale::MailListModel</name>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="68"/>
        <source>Importance</source>
        <translation>Importance</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="69"/>
        <source>Message Type</source>
        <translation>Type de message</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="70"/>
        <location filename="../../preview/MailListModel.cpp" line="129"/>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="71"/>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="72"/>
        <source>To</source>
        <translation>À</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="73"/>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="74"/>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="127"/>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="128"/>
        <source>Mail</source>
        <translation>Courrier</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="198"/>
        <location filename="../../preview/MailListModel.cpp" line="201"/>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
</context>
<context>
    <name>korvale::NewPstFileOptionDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="90"/>
        <source>Destination Path:</source>
        <translation>Chemin de destination :</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="93"/>
        <source>Save File Option</source>
        <translation>Options d&apos;enregistrement</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="94"/>
        <source>Save each mailbox as individual PST</source>
        <translation>Enregistrer chaque boîte aux lettres dans son propre PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="96"/>
        <source>Save all mailboxes in single PST</source>
        <translation>Enregistrer toutes les boîtes aux lettres dans un seul PST</translation>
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
        <translation>Aucune boîte aux lettres sélectionnée. Sélectionnez une boîte aux lettres à enregistrer.</translation>
    </message>
</context>
<context>
    <name>korvale::TasksListModel</name>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="128"/>
        <source>Message Type</source>
        <translation>Type de message</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="129"/>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="130"/>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="131"/>
        <source>Due Date</source>
        <translation>Échéance</translation>
    </message>
</context>
</TS>

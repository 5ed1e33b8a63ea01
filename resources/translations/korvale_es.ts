<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="19"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="63"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="66"/>
        <source>Log Report</source>
        <translation>Informe de registro</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Item Type</source>
        <translation>Tipo de elemento</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Attachment</source>
        <translation>Adjunto</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="39"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="51"/>
        <source>Save Log</source>
        <translation>Guardar registro</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="51"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>Archivo de registro (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="63"/>
        <source>File can&apos;t be opened</source>
        <translation>No se puede abrir el archivo</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="66"/>
        <source>Log information saved at: </source>
        <translation>Información de registro guardada en: </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="79"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Buscar&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="128"/>
        <source>Arrange by %1</source>
        <translation>Organizar por %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="135"/>
        <source>Show in Groups</source>
        <translation>Mostrar en grupos</translation>
    </message>
</context>
<context>
    <name>korvale::CMainFrame</name>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="98"/>
        <location filename="../../shell/MainFrame.cpp" line="431"/>
        <source>Total Items:</source>
        <translation>Total de elementos:</translation>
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
        <translation>Seleccionar buzón OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <source>Save Converted Mailbox</source>
        <translation>Guardar buzón convertido</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <location filename="../../shell/MainFrame.cpp" line="881"/>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="376"/>
        <source>Switch Reading Pane</source>
        <translation>Cambiar panel de lectura</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>Log Report</source>
        <translation>Informe de registro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <location filename="../../shell/MainFrame.cpp" line="848"/>
        <source>Update Wizard</source>
        <translation>Asistente de actualización</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Help Topics</source>
        <translation>Temas de ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="380"/>
        <source>Knowledgebase</source>
        <translation>Base de conocimientos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="381"/>
        <source>Support</source>
        <translation>Soporte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="382"/>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="383"/>
        <source>Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>Work Week</source>
        <translation>Semana laboral</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Week</source>
        <translation>Semana</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Month</source>
        <translation>Mes</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="387"/>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="388"/>
        <source>Go to Date</source>
        <translation>Ir a la fecha</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 Multicolor</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="390"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Gris oscuro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="391"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Blanco</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="392"/>
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="393"/>
        <source>French</source>
        <translation>Francés</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="394"/>
        <source>German</source>
        <translation>Alemán</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="395"/>
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="396"/>
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="401"/>
        <source>View Log Report</source>
        <translation>Ver informe de registro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="402"/>
        <source>View Help Topics</source>
        <translation>Ver temas de ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="403"/>
        <source>View Support Section</source>
        <translation>Ver sección de soporte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="404"/>
        <source>View Knowledgebase Section</source>
        <translation>Ver base de conocimientos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="406"/>
        <source>Main Menu</source>
        <translation>Menú principal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>View</source>
        <translation>Vista</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>Tools</source>
        <translation>Herramientas</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="408"/>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="413"/>
        <source>GoTo</source>
        <translation>Ir a</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="414"/>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="415"/>
        <source>Change Language</source>
        <translation>Cambiar idioma</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="416"/>
        <source>Style</source>
        <translation>Estilo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Mail</source>
        <translation>Correo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Contacts</source>
        <translation>Contactos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="418"/>
        <source>Tasks</source>
        <translation>Tareas</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="419"/>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="492"/>
        <source>ITEMS: %1</source>
        <translation>ELEMENTOS: %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="492"/>
        <source>ITEMS: 0</source>
        <translation>ELEMENTOS: 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="720"/>
        <source>Stop Process</source>
        <translation>Detener proceso</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="720"/>
        <source>Process aborted by the user.</source>
        <translation>Proceso cancelado por el usuario.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="731"/>
        <location filename="../../shell/MainFrame.cpp" line="736"/>
        <source>Conversion Complete</source>
        <translation>Conversión completada</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="731"/>
        <source>Conversion completed successfully.</source>
        <translation>La conversión se completó correctamente.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="736"/>
        <source>No Data Found.</source>
        <translation>No se encontraron datos.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="849"/>
        <source>No update address is set, so no update can be looked for. This version is the latest one available to you.</source>
        <translation>No hay ninguna dirección de actualización configurada, por lo que no se pueden buscar actualizaciones. Esta versión es la más reciente de que dispone.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="875"/>
        <source>About Korvale Converter for OLM</source>
        <translation>Acerca de Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="876"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, versión %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="881"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>¿Desea salir de Korvale Converter for OLM?</translation>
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
        <translation>Detener</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="57"/>
        <location filename="../../shell/ProgressDlg.cpp" line="143"/>
        <source>Please wait while loading item....</source>
        <translation>Espere mientras se carga el elemento....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="71"/>
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="81"/>
        <source>Processed %1 of %2 KB</source>
        <translation>Procesados %1 de %2 KB</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="90"/>
        <source>Processing file step 1 of 3....</source>
        <translation>Procesando archivo, paso 1 de 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="95"/>
        <source>Processing tree Step 2 of 3....</source>
        <translation>Procesando árbol, paso 2 de 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="100"/>
        <source>Processing headers Step 3 of 3....</source>
        <translation>Procesando encabezados, paso 3 de 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="144"/>
        <location filename="../../shell/ProgressDlg.cpp" line="158"/>
        <source>Processing Folder:</source>
        <translation>Carpeta en proceso:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="145"/>
        <location filename="../../shell/ProgressDlg.cpp" line="159"/>
        <source>Mail Subject:</source>
        <translation>Asunto del correo:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="157"/>
        <source>Mailbox Name:</source>
        <translation>Nombre del buzón:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="167"/>
        <source>Please wait while loading items....</source>
        <translation>Espere mientras se cargan los elementos....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="176"/>
        <source>Stop Process</source>
        <translation>Detener proceso</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="177"/>
        <source>The process can&apos;t be resumed from current stage.

Do you want to stop it?</source>
        <translation>El proceso no se podrá reanudar desde esta fase.

¿Desea detenerlo?</translation>
    </message>
</context>
<context>
    <name>korvale::CReadingPaneFormView</name>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="104"/>
        <location filename="../../preview/ReadingPane.cpp" line="109"/>
        <source>Subject:</source>
        <translation>Asunto:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="105"/>
        <source>From:</source>
        <translation>De:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="106"/>
        <source>To:</source>
        <translation>Para:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="107"/>
        <source>Cc:</source>
        <translation>CC:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="108"/>
        <source>Attachments:</source>
        <translation>Adjuntos:</translation>
    </message>
</context>
<context>
    <name>korvale::CStartRecoveryDlg</name>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="44"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="147"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="248"/>
        <source>Select OLM File</source>
        <translation>Seleccionar archivo OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="46"/>
        <source>Click &apos;Browse&apos; to select the mailbox.

Click &apos;Find&apos; to find mailbox database, if you are not aware of its location.</source>
        <translation>Haga clic en &apos;Examinar&apos; para seleccionar el buzón.

Haga clic en &apos;Buscar&apos; para encontrar la base de datos del buzón si no conoce su ubicación.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="52"/>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="53"/>
        <source>Find</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="57"/>
        <source>File Path</source>
        <translation>Ruta del archivo</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="57"/>
        <source>File Size</source>
        <translation>Tamaño del archivo</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="67"/>
        <source>Clear List</source>
        <translation>Borrar lista</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="68"/>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="69"/>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="147"/>
        <source>OLM File (*.OLM *.olm)</source>
        <translation>Archivo OLM (*.OLM *.olm)</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="153"/>
        <source>Select file path</source>
        <translation>Seleccionar ruta</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="210"/>
        <source>Find Complete</source>
        <translation>Búsqueda completada</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <source>Find process complete. %1 OLM files were found.</source>
        <translation>Búsqueda completada. Se encontraron %1 archivos OLM.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="210"/>
        <source>No OLM files found.</source>
        <translation>No se encontraron archivos OLM.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="224"/>
        <source>Stop Process</source>
        <translation>Detener proceso</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="224"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="275"/>
        <source>Do you want to stop the current process?</source>
        <translation>¿Desea detener el proceso actual?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="249"/>
        <source>Previous scan results will be lost.
Do you want to scan the newly selected OLM mailbox?</source>
        <translation>Se perderán los resultados del análisis anterior.
¿Desea analizar el buzón OLM recién seleccionado?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="263"/>
        <source>Select OLM Mailbox</source>
        <translation>Seleccionar buzón OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="263"/>
        <source>Select an OLM file.</source>
        <translation>Seleccione un archivo OLM.</translation>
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
        <translation>Aceptar</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="42"/>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="43"/>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>korvale::MailListModel</name>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="74"/>
        <source>Importance</source>
        <translation>Importancia</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="75"/>
        <source>Message Type</source>
        <translation>Tipo de mensaje</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="76"/>
        <location filename="../../preview/MailListModel.cpp" line="141"/>
        <source>Attachment</source>
        <translation>Adjunto</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="77"/>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="78"/>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="79"/>
        <source>Subject</source>
        <translation>Asunto</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="80"/>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="139"/>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="140"/>
        <source>Mail</source>
        <translation>Correo</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="201"/>
        <location filename="../../preview/MailListModel.cpp" line="205"/>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
</context>
</TS>

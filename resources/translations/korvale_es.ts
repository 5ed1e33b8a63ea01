<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>korvale::CCalendarPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="163"/>
        <source>Subject:</source>
        <translation>Asunto:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="164"/>
        <source>Location:</source>
        <translation>Ubicación:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="165"/>
        <source>Start Time:</source>
        <translation>Hora de inicio:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="166"/>
        <source>End Time:</source>
        <translation>Hora de finalización:</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarView</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="122"/>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="123"/>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
</context>
<context>
    <name>korvale::CGoToDateDlg</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="139"/>
        <source>GO to Date</source>
        <translation>Ir a la fecha</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="140"/>
        <source>Date :</source>
        <translation>Fecha:</translation>
    </message>
</context>
<context>
    <name>korvale::CItemPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="63"/>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="150"/>
        <source>Attachments:</source>
        <translation>Datos adjuntos:</translation>
    </message>
</context>
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="164"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="167"/>
        <source>Log Report</source>
        <translation>Informe de registro</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Item Type</source>
        <translation>Tipo de elemento</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="109"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Attachment</source>
        <translation>Adjunto</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="108"/>
        <source>Item Type:</source>
        <translation>Tipo de elemento:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="110"/>
        <source>Description:</source>
        <translation>Descripción:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="111"/>
        <source>Status:</source>
        <translation>Estado:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="125"/>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="140"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="152"/>
        <source>Save Log</source>
        <translation>Guardar registro</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="152"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>Archivo de registro (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="164"/>
        <source>File can&apos;t be opened</source>
        <translation>No se puede abrir el archivo</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="167"/>
        <source>Log information saved at: </source>
        <translation>Información de registro guardada en: </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="118"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Buscar&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="166"/>
        <source>Arrange by %1</source>
        <translation>Organizar por %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="173"/>
        <source>Show in Groups</source>
        <translation>Mostrar en grupos</translation>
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
        <translation>Total de elementos:</translation>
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
        <translation>Seleccionar buzón OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="369"/>
        <source>Save Converted Mailbox</source>
        <translation>Guardar buzón convertido</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="370"/>
        <location filename="../../shell/MainFrame.cpp" line="915"/>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="371"/>
        <source>Switch Reading Pane</source>
        <translation>Cambiar panel de lectura</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="372"/>
        <source>Log Report</source>
        <translation>Informe de registro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="373"/>
        <location filename="../../shell/MainFrame.cpp" line="874"/>
        <location filename="../../shell/MainFrame.cpp" line="878"/>
        <source>Update Wizard</source>
        <translation>Asistente de actualización</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <location filename="../../shell/MainFrame.cpp" line="885"/>
        <location filename="../../shell/MainFrame.cpp" line="888"/>
        <source>Help Topics</source>
        <translation>Temas de ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="150"/>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <source>Knowledgebase</source>
        <translation>Base de conocimientos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="152"/>
        <location filename="../../shell/MainFrame.cpp" line="376"/>
        <source>Support</source>
        <translation>Soporte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Work Week</source>
        <translation>Semana laboral</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="380"/>
        <source>Week</source>
        <translation>Semana</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="381"/>
        <source>Month</source>
        <translation>Mes</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="382"/>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="383"/>
        <source>Go to Date</source>
        <translation>Ir a la fecha</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 Multicolor</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Gris oscuro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Blanco</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="394"/>
        <source>View Log Report</source>
        <translation>Ver informe de registro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="395"/>
        <source>View Help Topics</source>
        <translation>Ver temas de ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="396"/>
        <source>View Support Section</source>
        <translation>Ver sección de soporte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="397"/>
        <source>View Knowledgebase Section</source>
        <translation>Ver base de conocimientos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="399"/>
        <source>Main Menu</source>
        <translation>Menú principal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>View</source>
        <translation>Vista</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>Tools</source>
        <translation>Herramientas</translation>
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
        <translation>Ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="406"/>
        <source>GoTo</source>
        <translation>Ir a</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="407"/>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="408"/>
        <source>Change Language</source>
        <translation>Cambiar idioma</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="409"/>
        <source>Style</source>
        <translation>Estilo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Mail</source>
        <translation>Correo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Contacts</source>
        <translation>Contactos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="411"/>
        <source>Tasks</source>
        <translation>Tareas</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="412"/>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="482"/>
        <source>ITEMS: %1</source>
        <translation>ELEMENTOS: %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="482"/>
        <source>ITEMS: 0</source>
        <translation>ELEMENTOS: 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="564"/>
        <source>The file no longer exists:

%1</source>
        <translation>El archivo ya no existe:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="754"/>
        <source>Stop Process</source>
        <translation>Detener proceso</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="754"/>
        <source>Process aborted by the user.</source>
        <translation>Proceso cancelado por el usuario.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="765"/>
        <location filename="../../shell/MainFrame.cpp" line="770"/>
        <source>Conversion Complete</source>
        <translation>Conversión completada</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="765"/>
        <source>Conversion completed successfully.</source>
        <translation>La conversión se completó correctamente.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="770"/>
        <source>No Data Found.</source>
        <translation>No se encontraron datos.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="874"/>
        <source>No update address is set, so no update can be looked for.</source>
        <translation>No hay ninguna dirección de actualización configurada, por lo que no se pueden buscar actualizaciones.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="885"/>
        <source>No help page is set for this installation.</source>
        <translation>No hay ninguna página de ayuda configurada para esta instalación.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="894"/>
        <source>No address is set for this page.</source>
        <translation>No hay ninguna dirección configurada para esta página.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="900"/>
        <source>This address is not a web page and is not opened:

%1</source>
        <translation>Esta dirección no es una página web y no se abre:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="909"/>
        <source>About Korvale Converter for OLM</source>
        <translation>Acerca de Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="910"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, versión %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="915"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>¿Desea salir de Korvale Converter for OLM?</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameViews.cpp" line="158"/>
        <source>On My Computer</source>
        <translation>En mi equipo</translation>
    </message>
</context>
<context>
    <name>korvale::CNotesPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="216"/>
        <source>Notes</source>
        <translation>Notas</translation>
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
        <location filename="../../shell/ProgressDlg.cpp" line="150"/>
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
        <location filename="../../shell/ProgressDlg.cpp" line="151"/>
        <location filename="../../shell/ProgressDlg.cpp" line="162"/>
        <source>Processing Folder:</source>
        <translation>Carpeta en proceso:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="152"/>
        <location filename="../../shell/ProgressDlg.cpp" line="163"/>
        <source>Mail Subject:</source>
        <translation>Asunto del correo:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="161"/>
        <source>Mailbox Name:</source>
        <translation>Nombre del buzón:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="171"/>
        <source>Please wait while loading items....</source>
        <translation>Espere mientras se cargan los elementos....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="186"/>
        <source>Stop Process</source>
        <translation>Detener proceso</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="187"/>
        <source>The process can&apos;t be resumed from current stage.

Do you want to stop it?</source>
        <translation>El proceso no se podrá reanudar desde esta fase.

¿Desea detenerlo?</translation>
    </message>
</context>
<context>
    <name>korvale::CReadingPaneFormView</name>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="106"/>
        <location filename="../../preview/ReadingPane.cpp" line="111"/>
        <source>Subject:</source>
        <translation>Asunto:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="107"/>
        <source>From:</source>
        <translation>De:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="108"/>
        <source>To:</source>
        <translation>Para:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="109"/>
        <source>Cc:</source>
        <translation>CC:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="110"/>
        <source>Attachments:</source>
        <translation>Adjuntos:</translation>
    </message>
    <message>
        <location filename="../../preview/ReadingPane.cpp" line="205"/>
        <source>Open Attachment</source>
        <translation>Abrir datos adjuntos</translation>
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
    <message numerus="yes">
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <source>Find process complete. %n OLM file(s) were found.</source>
        <translation>
            <numerusform>Búsqueda completada. Se encontró %n archivo OLM.</numerusform>
            <numerusform>Búsqueda completada. Se encontraron %n archivos OLM.</numerusform>
        </translation>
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
        <location filename="../../app/MessageDlg.cpp" line="41"/>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="45"/>
        <source>Yes</source>
        <translation>Sí</translation>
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
        <translation>Tarea</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="193"/>
        <source>Subject:</source>
        <translation>Asunto:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="194"/>
        <source>Due Date:</source>
        <translation>Fecha de vencimiento:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="195"/>
        <source>Start Date:</source>
        <translation>Fecha de inicio:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="196"/>
        <source>Owner:</source>
        <translation>Propietario:</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksView</name>
    <message>
        <location filename="../../preview/TasksView.cpp" line="95"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Buscar&gt;</translation>
    </message>
</context>
<context>
    <name>korvale::DesktopOpen</name>
    <message>
        <location filename="../../app/DesktopOpen.cpp" line="14"/>
        <source>No program to open this was found on this computer. You can open it yourself:

%1</source>
        <translation>No se encontró ningún programa para abrirlo en este equipo. Puede abrirlo usted mismo:

%1</translation>
    </message>
</context>
<context>
    <name>korvale::LogText</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="23"/>
        <source>Source File Location:</source>
        <translation>Ubicación del archivo de origen:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="24"/>
        <source>Conversion Start Time:</source>
        <translation>Hora de inicio de la conversión:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="25"/>
        <source>Conversion End Time:</source>
        <translation>Hora de finalización de la conversión:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="26"/>
        <source>Saving Start Time:</source>
        <translation>Hora de inicio del guardado:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="27"/>
        <source>Saving Completed Time:</source>
        <translation>Hora de finalización del guardado:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="28"/>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="29"/>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="30"/>
        <source>Contact</source>
        <translation>Contacto</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="31"/>
        <source>Contact Group</source>
        <translation>Grupo de contactos</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="32"/>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="33"/>
        <source>Task</source>
        <translation>Tarea</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="34"/>
        <source>Account</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="35"/>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="36"/>
        <source>Item</source>
        <translation>Elemento</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="37"/>
        <source>Attachment</source>
        <translation>Datos adjuntos</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="38"/>
        <source>PST</source>
        <translation>PST</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="39"/>
        <source>Skipped Entry</source>
        <translation>Entrada omitida</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="40"/>
        <source>Converted</source>
        <translation>Convertido</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="41"/>
        <source>Failed</source>
        <translation>Error</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="42"/>
        <source>Skipped</source>
        <translation>Omitido</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="43"/>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="44"/>
        <source>Login failed while creating .pst file</source>
        <translation>Error de inicio de sesión al crear el archivo .pst</translation>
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
        <location filename="../../preview/MailListModel.cpp" line="142"/>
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
        <location filename="../../preview/MailListModel.cpp" line="140"/>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="141"/>
        <source>Mail</source>
        <translation>Correo</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="214"/>
        <location filename="../../preview/MailListModel.cpp" line="217"/>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
</context>
<context>
    <name>korvale::TasksListModel</name>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="145"/>
        <source>Message Type</source>
        <translation>Tipo de mensaje</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="146"/>
        <source>Attachment</source>
        <translation>Dato adjunto</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="147"/>
        <source>Subject</source>
        <translation>Asunto</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="148"/>
        <source>Due Date</source>
        <translation>Fecha de vencimiento</translation>
    </message>
</context>
</TS>

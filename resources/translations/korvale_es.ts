<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>korvale::CAppendDateNew</name>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="78"/>
        <source>Select Outlook Profile and PST</source>
        <translation>Seleccionar perfil de Outlook y PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="79"/>
        <source>Save the converted mailbox to an existing MS Outlook profile (as a separate PST) or append data to an existing PST</source>
        <translation>Guardar el buzón convertido en un perfil de MS Outlook existente (como un PST independiente) o anexar los datos a un PST existente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="83"/>
        <source>Save to MS Outlook Profile</source>
        <translation>Guardar en un perfil de MS Outlook</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="85"/>
        <source>Append to existing PST</source>
        <translation>Anexar a un PST existente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="96"/>
        <source>Profile Name</source>
        <translation>Nombre del perfil</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="97"/>
        <source>No Outlook profile on this computer. To save the converted mailbox into an existing PST file, choose &quot;Append to existing PST&quot;.</source>
        <translation>No hay ningún perfil de Outlook en este equipo. Para guardar el buzón convertido en un archivo PST existente, elija «Anexar a un PST existente».</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="111"/>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="113"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="116"/>
        <source>Apply Advance Filter</source>
        <translation>Aplicar filtro avanzado</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="182"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="214"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="220"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="237"/>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="182"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="214"/>
        <source>No MS Outlook Profile Found.</source>
        <translation>No se encontró ningún perfil de MS Outlook.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="198"/>
        <source>Select Outlook PST file</source>
        <translation>Seleccionar archivo PST de Outlook</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="220"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="237"/>
        <source>Select a profile to continue.</source>
        <translation>Seleccione un perfil para continuar.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="225"/>
        <source>Converted</source>
        <translation>Convertido</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="259"/>
        <source>PST File</source>
        <translation>Archivo PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="269"/>
        <source>Invalid Outlook PST file selected.Select a valid Outlook PST to save mails.</source>
        <translation>Archivo PST de Outlook no válido. Seleccione un PST de Outlook válido para guardar los correos.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="273"/>
        <source>The PST file is in use by another program. Close it there, then save again.</source>
        <translation>Otro programa está usando el archivo PST. Ciérrelo en ese programa y vuelva a guardar.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="281"/>
        <source>File Password</source>
        <translation>Contraseña del archivo</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="281"/>
        <source>Password mismatch.Enter correct password.</source>
        <translation>La contraseña no coincide. Introduzca la contraseña correcta.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveDialogContext.cpp" line="17"/>
        <source>PST File (*.PST *.pst)</source>
        <translation>Archivo PST (*.PST *.pst)</translation>
    </message>
</context>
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
    <name>korvale::CDestinationDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="31"/>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="33"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="37"/>
        <source>Apply Advance Filter</source>
        <translation>Aplicar filtro avanzado</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="62"/>
        <source>Select Destination:</source>
        <translation>Seleccionar destino:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="80"/>
        <source>The output folder cannot be created in %1. Choose another folder.</source>
        <translation>No se puede crear la carpeta de salida en %1. Elija otra carpeta.</translation>
    </message>
</context>
<context>
    <name>korvale::CEnterPstPwdDlg</name>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="29"/>
        <source>Enter Password</source>
        <translation>Introducir contraseña</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="30"/>
        <source>Enter the password of selected Profile/PST to save converted mailbox.</source>
        <translation>Introduzca la contraseña del perfil o PST seleccionado para guardar el buzón convertido.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="35"/>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="39"/>
        <source>Password:</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="60"/>
        <source>Save as PST File</source>
        <translation>Guardar como archivo PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="60"/>
        <source>Enter Outlook PST file password to proceed.</source>
        <translation>Introduzca la contraseña del archivo PST de Outlook para continuar.</translation>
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
        <location filename="../../shell/MainFrame.cpp" line="101"/>
        <location filename="../../shell/MainFrame.cpp" line="416"/>
        <location filename="../../shell/MainFrameViews.cpp" line="246"/>
        <location filename="../../shell/MainFrameViews.cpp" line="280"/>
        <source>Total Items:</source>
        <translation>Total de elementos:</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="359"/>
        <source>Korvale Converter for OLM</source>
        <translation>Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="361"/>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <location filename="../../shell/MainFrame.cpp" line="540"/>
        <source>Select OLM Mailbox</source>
        <translation>Seleccionar buzón OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="362"/>
        <source>Save Converted Mailbox</source>
        <translation>Guardar buzón convertido</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="363"/>
        <location filename="../../shell/MainFrame.cpp" line="892"/>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="364"/>
        <source>Switch Reading Pane</source>
        <translation>Cambiar panel de lectura</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="365"/>
        <source>Log Report</source>
        <translation>Informe de registro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="366"/>
        <location filename="../../shell/MainFrame.cpp" line="851"/>
        <location filename="../../shell/MainFrame.cpp" line="855"/>
        <source>Update Wizard</source>
        <translation>Asistente de actualización</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="367"/>
        <location filename="../../shell/MainFrame.cpp" line="862"/>
        <location filename="../../shell/MainFrame.cpp" line="865"/>
        <source>Help Topics</source>
        <translation>Temas de ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="149"/>
        <location filename="../../shell/MainFrame.cpp" line="368"/>
        <source>Knowledgebase</source>
        <translation>Base de conocimientos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="151"/>
        <location filename="../../shell/MainFrame.cpp" line="369"/>
        <source>Support</source>
        <translation>Soporte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="370"/>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="371"/>
        <source>Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="372"/>
        <source>Work Week</source>
        <translation>Semana laboral</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="373"/>
        <source>Week</source>
        <translation>Semana</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <source>Month</source>
        <translation>Mes</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="376"/>
        <source>Go to Date</source>
        <translation>Ir a la fecha</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 Multicolor</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Gris oscuro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="379"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Blanco</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="387"/>
        <source>View Log Report</source>
        <translation>Ver informe de registro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="388"/>
        <source>View Help Topics</source>
        <translation>Ver temas de ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>View Support Section</source>
        <translation>Ver sección de soporte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="390"/>
        <source>View Knowledgebase Section</source>
        <translation>Ver base de conocimientos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="392"/>
        <source>Main Menu</source>
        <translation>Menú principal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="393"/>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="393"/>
        <source>View</source>
        <translation>Vista</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="393"/>
        <source>Tools</source>
        <translation>Herramientas</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="393"/>
        <location filename="../../shell/MainFrame.cpp" line="404"/>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="394"/>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="399"/>
        <source>GoTo</source>
        <translation>Ir a</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="400"/>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="401"/>
        <source>Change Language</source>
        <translation>Cambiar idioma</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="402"/>
        <source>Style</source>
        <translation>Estilo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="404"/>
        <source>Mail</source>
        <translation>Correo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="404"/>
        <source>Contacts</source>
        <translation>Contactos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="404"/>
        <source>Tasks</source>
        <translation>Tareas</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="405"/>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="475"/>
        <source>ITEMS: %1</source>
        <translation>ELEMENTOS: %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="475"/>
        <source>ITEMS: 0</source>
        <translation>ELEMENTOS: 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="540"/>
        <source>The file no longer exists:

%1</source>
        <translation>El archivo ya no existe:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="731"/>
        <location filename="../../shell/MainFrameSave.cpp" line="86"/>
        <source>Stop Process</source>
        <translation>Detener proceso</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="731"/>
        <location filename="../../shell/MainFrameSave.cpp" line="86"/>
        <source>Process aborted by the user.</source>
        <translation>Proceso cancelado por el usuario.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="742"/>
        <location filename="../../shell/MainFrame.cpp" line="747"/>
        <source>Conversion Complete</source>
        <translation>Conversión completada</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="742"/>
        <source>Conversion completed successfully.</source>
        <translation>La conversión se completó correctamente.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="747"/>
        <source>No Data Found.</source>
        <translation>No se encontraron datos.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="851"/>
        <source>No update address is set, so no update can be looked for.</source>
        <translation>No hay ninguna dirección de actualización configurada, por lo que no se pueden buscar actualizaciones.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="862"/>
        <source>No help page is set for this installation.</source>
        <translation>No hay ninguna página de ayuda configurada para esta instalación.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="871"/>
        <source>No address is set for this page.</source>
        <translation>No hay ninguna dirección configurada para esta página.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="877"/>
        <source>This address is not a web page and is not opened:

%1</source>
        <translation>Esta dirección no es una página web y no se abre:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="886"/>
        <source>About Korvale Converter for OLM</source>
        <translation>Acerca de Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="887"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, versión %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="892"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>¿Desea salir de Korvale Converter for OLM?</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameViews.cpp" line="158"/>
        <source>On My Computer</source>
        <translation>En mi equipo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="90"/>
        <source>Login Failed</source>
        <translation>Error de inicio de sesión</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="91"/>
        <source>Login failed while creating .pst file</source>
        <translation>Error de inicio de sesión al crear el archivo .pst</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="96"/>
        <location filename="../../shell/MainFrameSave.cpp" line="103"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="97"/>
        <source>Saving stopped because the PST file could not be written. It keeps what was saved before.</source>
        <translation>El guardado se detuvo porque no se pudo escribir el archivo PST. Conserva lo que se guardó antes.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="103"/>
        <source>This kind of output is not available in this version.</source>
        <translation>Este tipo de salida no está disponible en esta versión.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="114"/>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="115"/>
        <source>The PST file was written but could not be added to the Outlook profile:</source>
        <translation>El archivo PST se escribió, pero no se pudo añadir al perfil de Outlook:</translation>
    </message>
</context>
<context>
    <name>korvale::CMultipleSaveDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="128"/>
        <source>Select the destination Path:</source>
        <translation>Seleccione la ruta de destino:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="131"/>
        <source>Select Destination </source>
        <translation>Seleccionar destino </translation>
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
    <name>korvale::CSaveCompleteDialog</name>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="19"/>
        <source>Conversion Completed</source>
        <translation>Conversión completada</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="26"/>
        <source>Selected Mailboxes Converted  and Saved Successfully.</source>
        <translation>Los buzones seleccionados se convirtieron y guardaron correctamente.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="29"/>
        <source>The selected mailboxes were saved, but not everything could be converted:</source>
        <translation>Los buzones seleccionados se guardaron, pero no todo se pudo convertir:</translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="31"/>
        <source>%n item(s) could not be converted.</source>
        <translation>
            <numerusform>%n elemento no se pudo convertir.</numerusform>
            <numerusform>%n elementos no se pudieron convertir.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="33"/>
        <source>%n attachment(s) are missing from the archive.</source>
        <translation>
            <numerusform>Falta %n archivo adjunto en el archivo.</numerusform>
            <numerusform>Faltan %n archivos adjuntos en el archivo.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="35"/>
        <source>%n damaged archive entry(ies) were skipped.</source>
        <translation>
            <numerusform>Se omitió %n entrada dañada del archivo.</numerusform>
            <numerusform>Se omitieron %n entradas dañadas del archivo.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="36"/>
        <source>The log report lists each of them.</source>
        <translation>El informe de registro los enumera uno por uno.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="47"/>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="86"/>
        <source>Open Containing Folder</source>
        <translation>Abrir carpeta contenedora</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="50"/>
        <source>View Log Report</source>
        <translation>Ver informe de registro</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="57"/>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>korvale::CSaveFileDlg</name>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="36"/>
        <source>Save File</source>
        <translation>Guardar archivo</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="37"/>
        <source>Select the appropriate option to Save/Export selected items.</source>
        <translation>Seleccione la opción adecuada para guardar o exportar los elementos seleccionados.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="39"/>
        <source>Save As PST</source>
        <translation>Guardar como PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="39"/>
        <source>Export to Existing Outlook Profile</source>
        <translation>Exportar a un perfil de Outlook existente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="40"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="146"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="179"/>
        <source>Export to Microsoft 365</source>
        <translation>Exportar a Microsoft 365</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="40"/>
        <source>Other Formats</source>
        <translation>Otros formatos</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="52"/>
        <source>Select</source>
        <translation>Seleccionar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="60"/>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="83"/>
        <source>No address is set for this page.</source>
        <translation>No hay ninguna dirección configurada para esta página.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="136"/>
        <source>Save as PST</source>
        <translation>Guardar como PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="137"/>
        <source>Select this option if you want to save the converted mailbox as a new PST file.</source>
        <translation>Elija esta opción para guardar el buzón convertido como un nuevo archivo PST.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="140"/>
        <source>Export to Existing Outlook Profile.</source>
        <translation>Exportar a un perfil de Outlook existente.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="141"/>
        <source>This option allows you to save the converted mailbox as a part of an existing MS Outlook profile.</source>
        <translation>Esta opción guarda el buzón convertido como parte de un perfil de MS Outlook existente.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="142"/>
        <source>This will not make any changes to the settings of your exisitng profile. If the selected profile is password protected, you will be asked to provide the password.</source>
        <translation>No se cambia la configuración de su perfil existente. Si el perfil seleccionado está protegido con contraseña, se le pedirá la contraseña.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="147"/>
        <source>To export mailboxes to your Microsoft 365 account, you must:</source>
        <translation>Para exportar buzones a su cuenta de Microsoft 365, debe:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="148"/>
        <source>Register an application with Azure AD.</source>
        <translation>Registrar una aplicación en Azure AD.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="150"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="179"/>
        <source>Export to Microsoft 365 is not available in this version.</source>
        <translation>La exportación a Microsoft 365 no está disponible en esta versión.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="153"/>
        <source>Other Formats.</source>
        <translation>Otros formatos.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="154"/>
        <source>You can save the mails of the converted mailbox in other formats as well like MSG, EML, RTF, PDF, HTML.</source>
        <translation>También puede guardar los correos del buzón convertido en otros formatos: MSG, EML, RTF, PDF, HTML.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="155"/>
        <source>All the mails are saved in the folder hierarchy similar to the mailbox folder structure.</source>
        <translation>Todos los correos se guardan en una jerarquía de carpetas igual a la estructura del buzón.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="160"/>
        <source>Steps to register application with Azure AD</source>
        <translation>Pasos para registrar una aplicación en Azure AD</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="190"/>
        <source>Select Format</source>
        <translation>Seleccionar formato</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="190"/>
        <source>Select the format to save mail item</source>
        <translation>Seleccione el formato para guardar los correos</translation>
    </message>
</context>
<context>
    <name>korvale::CSaveFilterDlg</name>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="54"/>
        <source>Apply Filter</source>
        <translation>Aplicar filtro</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="56"/>
        <source>Auto Split</source>
        <translation>División automática</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="57"/>
        <source>Auto split PST file</source>
        <translation>Dividir automáticamente el archivo PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="61"/>
        <source>Exclude</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="62"/>
        <source>&apos;Junk E-Mail&apos; Folder</source>
        <translation>Carpeta «Correo no deseado»</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="64"/>
        <source>&apos;Deleted Items&apos; Folder</source>
        <translation>Carpeta «Elementos eliminados»</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="70"/>
        <source>Save Data Within Date Range</source>
        <translation>Guardar datos dentro de un intervalo de fechas</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="84"/>
        <source>From</source>
        <translation>Desde</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="87"/>
        <source>To</source>
        <translation>Hasta</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="93"/>
        <source>Ignore Mails From Senders</source>
        <translation>Omitir correos de estos remitentes</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="96"/>
        <source>Add to List</source>
        <translation>Añadir a la lista</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="101"/>
        <source>Email Address</source>
        <translation>Dirección de correo</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="104"/>
        <source>Specify senders to be excluded from all mailboxes</source>
        <translation>Indique los remitentes que se excluirán de todos los buzones</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="113"/>
        <source>Click here to see details.</source>
        <translation>Haga clic aquí para ver los detalles.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="114"/>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="153"/>
        <source>No help page is set for this installation.</source>
        <translation>No hay ninguna página de ayuda configurada para esta instalación.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="174"/>
        <source>Email address is invalid, Please re-enter email.</source>
        <translation>La dirección de correo no es válida. Vuelva a introducirla.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="191"/>
        <source>Select start date smaller than end date.</source>
        <translation>Elija una fecha de inicio anterior a la fecha de fin.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="191"/>
        <source>Please select valid date range.</source>
        <translation>Seleccione un intervalo de fechas válido.</translation>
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
    <name>korvale::NewPstFileOptionDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="101"/>
        <source>Destination Path:</source>
        <translation>Ruta de destino:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="104"/>
        <source>Save File Option</source>
        <translation>Opciones de guardado</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="105"/>
        <source>Save each mailbox as individual PST</source>
        <translation>Guardar cada buzón como un PST independiente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="107"/>
        <source>Save all mailboxes in single PST</source>
        <translation>Guardar todos los buzones en un único PST</translation>
    </message>
</context>
<context>
    <name>korvale::SaveCommand</name>
    <message>
        <location filename="../../save/dialogs/SaveCommand.cpp" line="27"/>
        <source>Korvale Converter for OLM</source>
        <translation>Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCommand.cpp" line="28"/>
        <source>No mailbox selected. Select a mailbox to save.</source>
        <translation>No se ha seleccionado ningún buzón. Seleccione un buzón para guardar.</translation>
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

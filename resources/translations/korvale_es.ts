<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>korvale::CAppendDateNew</name>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="76"/>
        <source>Select Outlook Profile and PST</source>
        <translation>Seleccionar perfil de Outlook y PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="77"/>
        <source>Save the converted mailbox to an existing MS Outlook profile (as a separate PST) or append data to an existing PST</source>
        <translation>Guardar el buzón convertido en un perfil de MS Outlook existente (como un PST independiente) o anexar los datos a un PST existente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="81"/>
        <source>Save to MS Outlook Profile</source>
        <translation>Guardar en un perfil de MS Outlook</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="83"/>
        <source>Append to existing PST</source>
        <translation>Anexar a un PST existente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="94"/>
        <source>Profile Name</source>
        <translation>Nombre del perfil</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="95"/>
        <source>No Outlook profile on this computer. To save the converted mailbox into an existing PST file, choose &quot;Append to existing PST&quot;.</source>
        <translation>No hay ningún perfil de Outlook en este equipo. Para guardar el buzón convertido en un archivo PST existente, elija «Anexar a un PST existente».</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="105"/>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="109"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="109"/>
        <source>Apply Advance Filter</source>
        <translation>Aplicar filtro avanzado</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="165"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="197"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="204"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="220"/>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="165"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="197"/>
        <source>No MS Outlook Profile Found.</source>
        <translation>No se encontró ningún perfil de MS Outlook.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="181"/>
        <source>Select Outlook PST file</source>
        <translation>Seleccionar archivo PST de Outlook</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="204"/>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="220"/>
        <source>Select a profile to continue.</source>
        <translation>Seleccione un perfil para continuar.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="209"/>
        <source>Converted</source>
        <translation>Convertido</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="241"/>
        <source>PST File</source>
        <translation>Archivo PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="251"/>
        <source>Invalid Outlook PST file selected.Select a valid Outlook PST to save mails.</source>
        <translation>Archivo PST de Outlook no válido. Seleccione un PST de Outlook válido para guardar los correos.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="256"/>
        <source>The PST file is in use by another program. Close it there, then save again.</source>
        <translation>Otro programa está usando el archivo PST. Ciérrelo en ese programa y vuelva a guardar.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="263"/>
        <source>File Password</source>
        <translation>Contraseña del archivo</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="263"/>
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
        <location filename="../../preview/ItemPreviewDlg.cpp" line="150"/>
        <source>Subject:</source>
        <translation>Asunto:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="151"/>
        <source>Location:</source>
        <translation>Ubicación:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="152"/>
        <source>Start Time:</source>
        <translation>Hora de inicio:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="153"/>
        <source>End Time:</source>
        <translation>Hora de finalización:</translation>
    </message>
</context>
<context>
    <name>korvale::CCalendarView</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="109"/>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="110"/>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
</context>
<context>
    <name>korvale::CDestinationDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="28"/>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="32"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="32"/>
        <source>Apply Advance Filter</source>
        <translation>Aplicar filtro avanzado</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="51"/>
        <source>Select Destination:</source>
        <translation>Seleccionar destino:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="68"/>
        <source>The output folder cannot be created in %1. Choose another folder.</source>
        <translation>No se puede crear la carpeta de salida en %1. Elija otra carpeta.</translation>
    </message>
</context>
<context>
    <name>korvale::CEnterPstPwdDlg</name>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="30"/>
        <source>Enter Password</source>
        <translation>Introducir contraseña</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="31"/>
        <source>Enter the password of selected Profile/PST to save converted mailbox.</source>
        <translation>Introduzca la contraseña del perfil o PST seleccionado para guardar el buzón convertido.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="36"/>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="40"/>
        <source>Password:</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="58"/>
        <source>Save as PST File</source>
        <translation>Guardar como archivo PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/AppendDateNew.cpp" line="58"/>
        <source>Enter Outlook PST file password to proceed.</source>
        <translation>Introduzca la contraseña del archivo PST de Outlook para continuar.</translation>
    </message>
</context>
<context>
    <name>korvale::CGoToDateDlg</name>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="120"/>
        <source>GO to Date</source>
        <translation>Ir a la fecha</translation>
    </message>
    <message>
        <location filename="../../preview/CalendarView.cpp" line="121"/>
        <source>Date :</source>
        <translation>Fecha:</translation>
    </message>
</context>
<context>
    <name>korvale::CItemPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="61"/>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="136"/>
        <source>Attachments:</source>
        <translation>Datos adjuntos:</translation>
    </message>
</context>
<context>
    <name>korvale::CLogReportDlg</name>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="115"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="158"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="161"/>
        <source>Log Report</source>
        <translation>Informe de registro</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Item Type</source>
        <translation>Tipo de elemento</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="105"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Attachment</source>
        <translation>Adjunto</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="104"/>
        <source>Item Type:</source>
        <translation>Tipo de elemento:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="106"/>
        <source>Description:</source>
        <translation>Descripción:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="107"/>
        <source>Status:</source>
        <translation>Estado:</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="120"/>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="134"/>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="146"/>
        <source>Save Log</source>
        <translation>Guardar registro</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="146"/>
        <source>Log File (*.TXT *.txt)</source>
        <translation>Archivo de registro (*.TXT *.txt)</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="158"/>
        <source>File can&apos;t be opened</source>
        <translation>No se puede abrir el archivo</translation>
    </message>
    <message>
        <location filename="../../log/dialog/LogReportDlg.cpp" line="161"/>
        <source>Log information saved at: </source>
        <translation>Información de registro guardada en: </translation>
    </message>
</context>
<context>
    <name>korvale::CMailView</name>
    <message>
        <location filename="../../preview/MailView.cpp" line="101"/>
        <source>&lt;Search&gt;</source>
        <translation>&lt;Buscar&gt;</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="137"/>
        <source>Arrange by %1</source>
        <translation>Organizar por %1</translation>
    </message>
    <message>
        <location filename="../../preview/MailView.cpp" line="144"/>
        <source>Show in Groups</source>
        <translation>Mostrar en grupos</translation>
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
        <translation>Total de elementos:</translation>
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
        <translation>Seleccionar buzón OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="348"/>
        <source>Save Converted Mailbox</source>
        <translation>Guardar buzón convertido</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="349"/>
        <location filename="../../shell/MainFrame.cpp" line="833"/>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="350"/>
        <source>Switch Reading Pane</source>
        <translation>Cambiar panel de lectura</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="351"/>
        <source>Log Report</source>
        <translation>Informe de registro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="352"/>
        <location filename="../../shell/MainFrame.cpp" line="791"/>
        <location filename="../../shell/MainFrame.cpp" line="795"/>
        <source>Update Wizard</source>
        <translation>Asistente de actualización</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="353"/>
        <location filename="../../shell/MainFrame.cpp" line="802"/>
        <location filename="../../shell/MainFrame.cpp" line="805"/>
        <source>Help Topics</source>
        <translation>Temas de ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="145"/>
        <location filename="../../shell/MainFrame.cpp" line="354"/>
        <source>Knowledgebase</source>
        <translation>Base de conocimientos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="147"/>
        <location filename="../../shell/MainFrame.cpp" line="355"/>
        <source>Support</source>
        <translation>Soporte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="356"/>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="357"/>
        <source>Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="358"/>
        <source>Work Week</source>
        <translation>Semana laboral</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="359"/>
        <source>Week</source>
        <translation>Semana</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="360"/>
        <source>Month</source>
        <translation>Mes</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="361"/>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="362"/>
        <source>Go to Date</source>
        <translation>Ir a la fecha</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="363"/>
        <source>Office 2016 Colorful</source>
        <translation>Office 2016 Multicolor</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="364"/>
        <source>Office 2016 Dark Gray</source>
        <translation>Office 2016 Gris oscuro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="365"/>
        <source>Office 2016 White</source>
        <translation>Office 2016 Blanco</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="372"/>
        <source>View Log Report</source>
        <translation>Ver informe de registro</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="373"/>
        <source>View Help Topics</source>
        <translation>Ver temas de ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="374"/>
        <source>View Support Section</source>
        <translation>Ver sección de soporte</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="375"/>
        <source>View Knowledgebase Section</source>
        <translation>Ver base de conocimientos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="377"/>
        <source>Main Menu</source>
        <translation>Menú principal</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>View</source>
        <translation>Vista</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="378"/>
        <source>Tools</source>
        <translation>Herramientas</translation>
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
        <translation>Ayuda</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="384"/>
        <source>GoTo</source>
        <translation>Ir a</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="385"/>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="386"/>
        <source>Change Language</source>
        <translation>Cambiar idioma</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="387"/>
        <source>Style</source>
        <translation>Estilo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Mail</source>
        <translation>Correo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Contacts</source>
        <translation>Contactos</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="389"/>
        <source>Tasks</source>
        <translation>Tareas</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="390"/>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="450"/>
        <source>ITEMS: %1</source>
        <translation>ELEMENTOS: %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="450"/>
        <source>ITEMS: 0</source>
        <translation>ELEMENTOS: 0</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="505"/>
        <source>The file no longer exists:

%1</source>
        <translation>El archivo ya no existe:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="683"/>
        <location filename="../../shell/MainFrameSave.cpp" line="82"/>
        <source>Stop Process</source>
        <translation>Detener proceso</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="683"/>
        <location filename="../../shell/MainFrameSave.cpp" line="82"/>
        <source>Process aborted by the user.</source>
        <translation>Proceso cancelado por el usuario.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="694"/>
        <location filename="../../shell/MainFrame.cpp" line="699"/>
        <source>Conversion Complete</source>
        <translation>Conversión completada</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="694"/>
        <source>Conversion completed successfully.</source>
        <translation>La conversión se completó correctamente.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="699"/>
        <source>No Data Found.</source>
        <translation>No se encontraron datos.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="791"/>
        <source>No update address is set, so no update can be looked for.</source>
        <translation>No hay ninguna dirección de actualización configurada, por lo que no se pueden buscar actualizaciones.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="802"/>
        <source>No help page is set for this installation.</source>
        <translation>No hay ninguna página de ayuda configurada para esta instalación.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="811"/>
        <source>No address is set for this page.</source>
        <translation>No hay ninguna dirección configurada para esta página.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="817"/>
        <source>This address is not a web page and is not opened:

%1</source>
        <translation>Esta dirección no es una página web y no se abre:

%1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="826"/>
        <source>About Korvale Converter for OLM</source>
        <translation>Acerca de Korvale Converter for OLM</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="827"/>
        <source>Korvale Converter for OLM, version %1</source>
        <translation>Korvale Converter for OLM, versión %1</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrame.cpp" line="833"/>
        <source>Do you want to exit Korvale Converter for OLM?</source>
        <translation>¿Desea salir de Korvale Converter for OLM?</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameViews.cpp" line="152"/>
        <source>On My Computer</source>
        <translation>En mi equipo</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="86"/>
        <source>Login Failed</source>
        <translation>Error de inicio de sesión</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="87"/>
        <source>Login failed while creating .pst file</source>
        <translation>Error de inicio de sesión al crear el archivo .pst</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="94"/>
        <location filename="../../shell/MainFrameSave.cpp" line="101"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="95"/>
        <source>Saving stopped because the PST file could not be written. It keeps what was saved before.</source>
        <translation>El guardado se detuvo porque no se pudo escribir el archivo PST. Conserva lo que se guardó antes.</translation>
    </message>
    <message>
        <location filename="../../shell/MainFrameSave.cpp" line="101"/>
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
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="117"/>
        <source>Select the destination Path:</source>
        <translation>Seleccione la ruta de destino:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="120"/>
        <source>Select Destination </source>
        <translation>Seleccionar destino </translation>
    </message>
</context>
<context>
    <name>korvale::CNotesPreviewDlg</name>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="200"/>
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
        <location filename="../../shell/ProgressDlg.cpp" line="141"/>
        <source>Please wait while loading item....</source>
        <translation>Espere mientras se carga el elemento....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="70"/>
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="79"/>
        <source>Processed %1 of %2 KB</source>
        <translation>Procesados %1 de %2 KB</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="88"/>
        <source>Processing file step 1 of 3....</source>
        <translation>Procesando archivo, paso 1 de 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="93"/>
        <source>Processing tree Step 2 of 3....</source>
        <translation>Procesando árbol, paso 2 de 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="98"/>
        <source>Processing headers Step 3 of 3....</source>
        <translation>Procesando encabezados, paso 3 de 3....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="143"/>
        <location filename="../../shell/ProgressDlg.cpp" line="155"/>
        <source>Processing Folder:</source>
        <translation>Carpeta en proceso:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="145"/>
        <location filename="../../shell/ProgressDlg.cpp" line="157"/>
        <source>Mail Subject:</source>
        <translation>Asunto del correo:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="154"/>
        <source>Mailbox Name:</source>
        <translation>Nombre del buzón:</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="165"/>
        <source>Please wait while loading items....</source>
        <translation>Espere mientras se cargan los elementos....</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="180"/>
        <source>Stop Process</source>
        <translation>Detener proceso</translation>
    </message>
    <message>
        <location filename="../../shell/ProgressDlg.cpp" line="180"/>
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
        <location filename="../../preview/ReadingPane.cpp" line="196"/>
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
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="40"/>
        <source>%n item(s) were already in the mailbox from an earlier export and were not sent again.</source>
        <translation>
            <numerusform>%n elemento ya estaba en el buzón por una exportación anterior y no se ha vuelto a enviar.</numerusform>
            <numerusform>%n elementos ya estaban en el buzón por una exportación anterior y no se han vuelto a enviar.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="51"/>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="87"/>
        <source>Open Containing Folder</source>
        <translation>Abrir carpeta contenedora</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="54"/>
        <source>View Log Report</source>
        <translation>Ver informe de registro</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="60"/>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>korvale::CSaveFileDlg</name>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="39"/>
        <source>Save File</source>
        <translation>Guardar archivo</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="40"/>
        <source>Select the appropriate option to Save/Export selected items.</source>
        <translation>Seleccione la opción adecuada para guardar o exportar los elementos seleccionados.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="42"/>
        <source>Save As PST</source>
        <translation>Guardar como PST</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="42"/>
        <source>Export to Existing Outlook Profile</source>
        <translation>Exportar a un perfil de Outlook existente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="43"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="148"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="184"/>
        <source>Export to Microsoft 365</source>
        <translation>Exportar a Microsoft 365</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="43"/>
        <source>Other Formats</source>
        <translation>Otros formatos</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="54"/>
        <source>Select</source>
        <translation>Seleccionar</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="61"/>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="84"/>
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
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="143"/>
        <source>This will not make any changes to the settings of your exisitng profile. If the selected profile is password protected, you will be asked to provide the password.</source>
        <translation>No se cambia la configuración de su perfil existente. Si el perfil seleccionado está protegido con contraseña, se le pedirá la contraseña.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="149"/>
        <source>To export mailboxes to your Microsoft 365 account, you must:</source>
        <translation>Para exportar buzones a su cuenta de Microsoft 365, debe:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="150"/>
        <source>Register an application with Azure AD.</source>
        <translation>Registrar una aplicación en Azure AD.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="152"/>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="185"/>
        <source>Export to Microsoft 365 is not available in this version.</source>
        <translation>La exportación a Microsoft 365 no está disponible en esta versión.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="155"/>
        <source>Other Formats.</source>
        <translation>Otros formatos.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="157"/>
        <source>You can save the mails of the converted mailbox in other formats as well like MSG, EML, RTF, PDF, HTML.</source>
        <translation>También puede guardar los correos del buzón convertido en otros formatos: MSG, EML, RTF, PDF, HTML.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="159"/>
        <source>All the mails are saved in the folder hierarchy similar to the mailbox folder structure.</source>
        <translation>Todos los correos se guardan en una jerarquía de carpetas igual a la estructura del buzón.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="165"/>
        <source>Steps to register application with Azure AD</source>
        <translation>Pasos para registrar una aplicación en Azure AD</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="195"/>
        <source>Select Format</source>
        <translation>Seleccionar formato</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFileDlg.cpp" line="195"/>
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
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="152"/>
        <source>No help page is set for this installation.</source>
        <translation>No hay ninguna página de ayuda configurada para esta instalación.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="171"/>
        <source>Email address is invalid, Please re-enter email.</source>
        <translation>La dirección de correo no es válida. Vuelva a introducirla.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="187"/>
        <source>Select start date smaller than end date.</source>
        <translation>Elija una fecha de inicio anterior a la fecha de fin.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/SaveFilterDlg.cpp" line="187"/>
        <source>Please select valid date range.</source>
        <translation>Seleccione un intervalo de fechas válido.</translation>
    </message>
</context>
<context>
    <name>korvale::CStartRecoveryDlg</name>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="44"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="144"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="242"/>
        <source>Select OLM File</source>
        <translation>Seleccionar archivo OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="45"/>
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
        <location filename="../../search/StartRecoveryDlg.cpp" line="144"/>
        <source>OLM File (*.OLM *.olm)</source>
        <translation>Archivo OLM (*.OLM *.olm)</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="150"/>
        <source>Select file path</source>
        <translation>Seleccionar ruta</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="201"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="204"/>
        <source>Find Complete</source>
        <translation>Búsqueda completada</translation>
    </message>
    <message numerus="yes">
        <location filename="../../search/StartRecoveryDlg.cpp" line="201"/>
        <source>Find process complete. %n OLM file(s) were found.</source>
        <translation>
            <numerusform>Búsqueda completada. Se encontró %n archivo OLM.</numerusform>
            <numerusform>Búsqueda completada. Se encontraron %n archivos OLM.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="204"/>
        <source>No OLM files found.</source>
        <translation>No se encontraron archivos OLM.</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="218"/>
        <source>Stop Process</source>
        <translation>Detener proceso</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="218"/>
        <location filename="../../search/StartRecoveryDlg.cpp" line="268"/>
        <source>Do you want to stop the current process?</source>
        <translation>¿Desea detener el proceso actual?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="243"/>
        <source>Previous scan results will be lost.
Do you want to scan the newly selected OLM mailbox?</source>
        <translation>Se perderán los resultados del análisis anterior.
¿Desea analizar el buzón OLM recién seleccionado?</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="256"/>
        <source>Select OLM Mailbox</source>
        <translation>Seleccionar buzón OLM</translation>
    </message>
    <message>
        <location filename="../../search/StartRecoveryDlg.cpp" line="256"/>
        <source>Select an OLM file.</source>
        <translation>Seleccione un archivo OLM.</translation>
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
        <translation>Aceptar</translation>
    </message>
    <message>
        <location filename="../../app/MessageDlg.cpp" line="48"/>
        <source>Yes</source>
        <translation>Sí</translation>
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
        <translation>Tarea</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="179"/>
        <source>Subject:</source>
        <translation>Asunto:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="180"/>
        <source>Due Date:</source>
        <translation>Fecha de vencimiento:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="181"/>
        <source>Start Date:</source>
        <translation>Fecha de inicio:</translation>
    </message>
    <message>
        <location filename="../../preview/ItemPreviewDlg.cpp" line="182"/>
        <source>Owner:</source>
        <translation>Propietario:</translation>
    </message>
</context>
<context>
    <name>korvale::CTasksView</name>
    <message>
        <location filename="../../preview/TasksView.cpp" line="83"/>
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
    <name>korvale::M365CredDlg</name>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="48"/>
        <source>Microsoft 365 Login Credentials</source>
        <translation>Credenciales de inicio de sesión de Microsoft 365</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="50"/>
        <source>Enter the information below to export mailboxes to Microsoft 365. You got these details while registering the application with  Microsoft Azure AD.</source>
        <translation>Introduzca la información siguiente para exportar buzones a Microsoft 365. Obtuvo estos datos al registrar la aplicación en  Microsoft Azure AD.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="55"/>
        <source>Steps to register application </source>
        <translation>Pasos para registrar la aplicación </translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="57"/>
        <source>Connect to Microsoft 365</source>
        <translation>Conectar con Microsoft 365</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="63"/>
        <source>Sign in as the mailbox owner in the browser instead (no client secret)</source>
        <translation>Iniciar sesión en el navegador como propietario del buzón (sin secreto de cliente)</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="66"/>
        <source>Email Address:</source>
        <translation>Dirección de correo electrónico:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="67"/>
        <source>Application (Client) ID:</source>
        <translation>Id. de aplicación (cliente):</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="68"/>
        <source>Directory (Tenant) ID:</source>
        <translation>Id. de directorio (inquilino):</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="69"/>
        <source>Client Secret Value:</source>
        <translation>Valor del secreto de cliente:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="76"/>
        <source>Apply Filter</source>
        <translation>Aplicar filtro</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="76"/>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="92"/>
        <source>No address is set for this page.</source>
        <translation>No hay ninguna dirección definida para esta página.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="144"/>
        <source>Some or all of the fields are empty. Enter all fields to proceed.</source>
        <translation>Algunos o todos los campos están vacíos. Rellene todos los campos para continuar.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="152"/>
        <source>Finish the sign-in in the browser window that opens.</source>
        <translation>Complete el inicio de sesión en la ventana del navegador que se abre.</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="153"/>
        <source>Signing in to Microsoft 365...</source>
        <translation>Iniciando sesión en Microsoft 365...</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/M365CredDlg.cpp" line="200"/>
        <source>Login Failed.</source>
        <translation>Error de inicio de sesión.</translation>
    </message>
</context>
<context>
    <name>korvale::MailListModel</name>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="68"/>
        <source>Importance</source>
        <translation>Importancia</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="69"/>
        <source>Message Type</source>
        <translation>Tipo de mensaje</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="70"/>
        <location filename="../../preview/MailListModel.cpp" line="129"/>
        <source>Attachment</source>
        <translation>Adjunto</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="71"/>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="72"/>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="73"/>
        <source>Subject</source>
        <translation>Asunto</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="74"/>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="127"/>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="128"/>
        <source>Mail</source>
        <translation>Correo</translation>
    </message>
    <message>
        <location filename="../../preview/MailListModel.cpp" line="198"/>
        <location filename="../../preview/MailListModel.cpp" line="201"/>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
</context>
<context>
    <name>korvale::NewPstFileOptionDlg</name>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="90"/>
        <source>Destination Path:</source>
        <translation>Ruta de destino:</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="93"/>
        <source>Save File Option</source>
        <translation>Opciones de guardado</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="94"/>
        <source>Save each mailbox as individual PST</source>
        <translation>Guardar cada buzón como un PST independiente</translation>
    </message>
    <message>
        <location filename="../../save/dialogs/DestinationDlg.cpp" line="96"/>
        <source>Save all mailboxes in single PST</source>
        <translation>Guardar todos los buzones en un único PST</translation>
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
        <translation>No se ha seleccionado ningún buzón. Seleccione un buzón para guardar.</translation>
    </message>
</context>
<context>
    <name>korvale::TasksListModel</name>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="128"/>
        <source>Message Type</source>
        <translation>Tipo de mensaje</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="129"/>
        <source>Attachment</source>
        <translation>Dato adjunto</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="130"/>
        <source>Subject</source>
        <translation>Asunto</translation>
    </message>
    <message>
        <location filename="../../preview/TasksListModel.cpp" line="131"/>
        <source>Due Date</source>
        <translation>Fecha de vencimiento</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>korvale::CSaveCompleteDialog</name>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="31"/>
        <source>%n item(s) could not be converted.</source>
        <translation>
            <numerusform>%n item could not be converted.</numerusform>
            <numerusform>%n items could not be converted.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="33"/>
        <source>%n attachment(s) are missing from the archive.</source>
        <translation>
            <numerusform>%n attachment is missing from the archive.</numerusform>
            <numerusform>%n attachments are missing from the archive.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="35"/>
        <source>%n damaged archive entry(ies) were skipped.</source>
        <translation>
            <numerusform>%n damaged archive entry was skipped.</numerusform>
            <numerusform>%n damaged archive entries were skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../save/dialogs/SaveCompleteDialog.cpp" line="40"/>
        <source>%n item(s) were already in the mailbox from an earlier export and were not sent again.</source>
        <translation>
            <numerusform>%n item was already in the mailbox from an earlier export and was not sent again.</numerusform>
            <numerusform>%n items were already in the mailbox from an earlier export and were not sent again.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>korvale::CStartRecoveryDlg</name>
    <message numerus="yes">
        <location filename="../../search/StartRecoveryDlg.cpp" line="201"/>
        <source>Find process complete. %n OLM file(s) were found.</source>
        <translation>
            <numerusform>Find process complete. %n OLM file was found.</numerusform>
            <numerusform>Find process complete. %n OLM files were found.</numerusform>
        </translation>
    </message>
</context>
</TS>

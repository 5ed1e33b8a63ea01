<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>korvale::CStartRecoveryDlg</name>
    <message numerus="yes">
        <location filename="../../search/StartRecoveryDlg.cpp" line="207"/>
        <source>Find process complete. %n OLM file(s) were found.</source>
        <translation>
            <numerusform>Find process complete. %n OLM file was found.</numerusform>
            <numerusform>Find process complete. %n OLM files were found.</numerusform>
        </translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>orvik::BusMenu</name>
    <message>
        <source>Read from the 1-Wire bus</source>
        <translation>Vom 1-Wire-Bus lesen</translation>
    </message>
    <message>
        <source>Reading the bus…</source>
        <translation>Bus wird gelesen…</translation>
    </message>
    <message>
        <source>No devices found</source>
        <translation>Keine Geräte gefunden</translation>
    </message>
    <message>
        <source>owserver address…</source>
        <translation>owserver-Adresse…</translation>
    </message>
    <message>
        <source>The owservers to read, as HOST[:PORT]</source>
        <translation>Die zu lesenden owserver, als HOST[:PORT]</translation>
    </message>
</context>
<context>
    <name>orvik::ContextMenus</name>
    <message>
        <source>Copy ROM code</source>
        <translation>ROM-Code kopieren</translation>
    </message>
</context>
<context>
    <name>orvik::Form1</name>
    <message>
        <source>ID byte %1</source>
        <translation>ID-Byte %1</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <source>Out of date: the code has changed. Press %1 to calculate its check byte.</source>
        <translation>Veraltet: Der Code hat sich geändert. Drücken Sie „%1“, um sein Prüfbyte zu berechnen.</translation>
    </message>
</context>
<context>
    <name>orvik::OwserverDialog</name>
    <message>
        <source>owserver address</source>
        <translation>owserver-Adresse</translation>
    </message>
    <message>
        <source>The owservers to read the 1-Wire bus from, as HOST[:PORT], several separated by blanks or commas. Left empty: %1.</source>
        <translation>Die owserver, von denen der 1-Wire-Bus gelesen wird, als HOST[:PORT], mehrere durch Leerzeichen oder Kommas getrennt. Leer: %1.</translation>
    </message>
    <message>
        <source>owserver addresses</source>
        <translation>owserver-Adressen</translation>
    </message>
    <message>
        <source>%1 is set, and the bus menu reads its owservers instead: %2.</source>
        <translation>%1 ist gesetzt, und das Bus-Menü liest stattdessen dessen owserver: %2.</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no owserver address: %2</source>
        <translation>„%1“ ist keine owserver-Adresse: %2</translation>
    </message>
</context>
<context>
    <name>orvik::RomCodeEntries</name>
    <message>
        <source>wrong check byte</source>
        <translation>falsches Prüfbyte</translation>
    </message>
    <message>
        <source>one of two readings</source>
        <translation>eine von zwei Lesarten</translation>
    </message>
</context>
<context>
    <name>orvik::RomCodeIntake</name>
    <message>
        <source>The pasted text reads as either code:</source>
        <translation>Der eingefügte Text lässt sich als jeder dieser Codes lesen:</translation>
    </message>
    <message>
        <source>Codes in the pasted text:</source>
        <translation>Codes im eingefügten Text:</translation>
    </message>
    <message>
        <source>More codes in the text are not listed.</source>
        <translation>Weitere Codes im Text sind nicht aufgeführt.</translation>
    </message>
    <message>
        <source>The check byte read from the bus, %1, is right.</source>
        <translation>Das vom Bus gelesene Prüfbyte %1 ist richtig.</translation>
    </message>
    <message>
        <source>The check byte read from the bus, %1, is wrong: a bad read. The right one is %2.</source>
        <translation>Das vom Bus gelesene Prüfbyte %1 ist falsch: ein Lesefehler. Richtig ist %2.</translation>
    </message>
    <message>
        <source>The pasted check byte %1 is right.</source>
        <translation>Das eingefügte Prüfbyte %1 ist richtig.</translation>
    </message>
    <message>
        <source>The pasted check byte %1 is wrong; the right one is %2.</source>
        <translation>Das eingefügte Prüfbyte %1 ist falsch; richtig ist %2.</translation>
    </message>
    <message>
        <source>Family %1: %2</source>
        <translation>Familie %1: %2</translation>
    </message>
</context>
<context>
    <name>orvik::TitleBar</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
</TS>

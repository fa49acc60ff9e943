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
    <message>
        <source>Copy ROM code as</source>
        <translation>ROM-Code kopieren als</translation>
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
    <name>orvik::ReaderWords</name>
    <message>
        <source>No ROM code in the text</source>
        <translation>Kein ROM-Code im Text</translation>
    </message>
    <message>
        <source>No ROM code: %1</source>
        <translation>Kein ROM-Code: %1</translation>
    </message>
    <message>
        <source>No ROM code: character %1 &apos;%2&apos;: %3</source>
        <translation>Kein ROM-Code: Zeichen %1 „%2“: %3</translation>
    </message>
    <message>
        <source>%1; a ROM code has %2, or %3 with its check byte</source>
        <translation>%1; ein ROM-Code hat %2 Bytes, oder %3 mit seinem Prüfbyte</translation>
    </message>
    <message>
        <source>nothing to read</source>
        <translation>nichts zu lesen</translation>
    </message>
    <message>
        <source>no bytes between the braces</source>
        <translation>keine Bytes zwischen den Klammern</translation>
    </message>
    <message>
        <source>not a hexadecimal digit or separator</source>
        <translation>keine Hexadezimalziffer und kein Trennzeichen</translation>
    </message>
    <message>
        <source>nothing may follow the closing brace</source>
        <translation>nach der schließenden Klammer darf nichts folgen</translation>
    </message>
    <message>
        <source>a brace may only open the whole list</source>
        <translation>eine Klammer darf nur die ganze Liste öffnen</translation>
    </message>
    <message>
        <source>a closing brace without an opening one</source>
        <translation>eine schließende Klammer ohne öffnende</translation>
    </message>
    <message>
        <source>the opening brace is never closed</source>
        <translation>die öffnende Klammer wird nie geschlossen</translation>
    </message>
    <message>
        <source>no notation of a ROM code writes its bytes in these brackets</source>
        <translation>keine Schreibweise eines ROM-Codes setzt seine Bytes in diese Klammern</translation>
    </message>
    <message>
        <source>no byte between two separators</source>
        <translation>kein Byte zwischen zwei Trennzeichen</translation>
    </message>
    <message>
        <source>no byte before this separator</source>
        <translation>kein Byte vor diesem Trennzeichen</translation>
    </message>
    <message>
        <source>no byte after this separator</source>
        <translation>kein Byte nach diesem Trennzeichen</translation>
    </message>
    <message>
        <source>no digits after 0x</source>
        <translation>keine Ziffern nach 0x</translation>
    </message>
    <message>
        <source>not the same separator as the first one, a blank</source>
        <translation>nicht dasselbe Trennzeichen wie das erste, ein Leerzeichen</translation>
    </message>
    <message>
        <source>not the same separator as the first one, &apos;%1&apos;</source>
        <translation>nicht dasselbe Trennzeichen wie das erste, „%1“</translation>
    </message>
    <message>
        <source>a separated byte has at most two digits</source>
        <translation>ein getrenntes Byte hat höchstens zwei Ziffern</translation>
    </message>
    <message>
        <source>a byte after 0x has at most two digits</source>
        <translation>ein Byte nach 0x hat höchstens zwei Ziffern</translation>
    </message>
    <message>
        <source>between dots or hyphens every byte has two digits</source>
        <translation>zwischen Punkten oder Bindestrichen hat jedes Byte zwei Ziffern</translation>
    </message>
    <message>
        <source>a byte in decimal is at most 255, without 0x</source>
        <translation>ein Byte in Dezimal ist höchstens 255, ohne 0x</translation>
    </message>
    <message numerus="yes">
        <source>%n digits in a row; without separators every byte needs two digits</source>
        <translation>
            <numerusform>%n Ziffer in Folge; ohne Trennzeichen braucht jedes Byte zwei Ziffern</numerusform>
            <numerusform>%n Ziffern in Folge; ohne Trennzeichen braucht jedes Byte zwei Ziffern</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>more than %1 bytes</source>
        <translation>mehr als %1 Bytes</translation>
    </message>
    <message>
        <source>more than %1 digits after 0x; a ROM code as a number has %2 digits, or %3 without its check byte</source>
        <translation>mehr als %1 Ziffern nach 0x; ein ROM-Code als Zahl hat %2 Ziffern, oder %3 ohne sein Prüfbyte</translation>
    </message>
    <message>
        <source>%1 digits after 0x; a ROM code as a number has %2 digits, or %3 without its check byte</source>
        <translation>%1 Ziffern nach 0x; ein ROM-Code als Zahl hat %2 Ziffern, oder %3 ohne sein Prüfbyte</translation>
    </message>
    <message>
        <source>every byte of a C array needs 0x</source>
        <translation>jedes Byte eines C-Arrays braucht 0x</translation>
    </message>
    <message>
        <source>0x here, but not on the first byte</source>
        <translation>hier 0x, aber nicht beim ersten Byte</translation>
    </message>
    <message>
        <source>no 0x here, but on the first byte</source>
        <translation>hier kein 0x, aber beim ersten Byte</translation>
    </message>
    <message>
        <source>quotes around some bytes but not others</source>
        <translation>Anführungszeichen um manche Bytes, aber nicht um andere</translation>
    </message>
    <message>
        <source>a 48-bit ID without its family code</source>
        <translation>eine 48-Bit-ID ohne ihren Familiencode</translation>
    </message>
    <message>
        <source>no ROM code in the text</source>
        <translation>kein ROM-Code im Text</translation>
    </message>
    <message>
        <source>longer than %1 characters</source>
        <translation>länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>two different ROM codes</source>
        <translation>zwei verschiedene ROM-Codes</translation>
    </message>
    <message>
        <source>1-Wire libraries</source>
        <translation>1-Wire-Bibliotheken</translation>
    </message>
    <message>
        <source>DigiTemp</source>
        <translation>DigiTemp</translation>
    </message>
    <message>
        <source>Arduino</source>
        <translation>Arduino</translation>
    </message>
    <message>
        <source>Linux kernel</source>
        <translation>Linux-Kernel</translation>
    </message>
    <message>
        <source>ESPHome</source>
        <translation>ESPHome</translation>
    </message>
    <message>
        <source>OWFS</source>
        <translation>OWFS</translation>
    </message>
    <message>
        <source>MicroPython</source>
        <translation>MicroPython</translation>
    </message>
    <message>
        <source>CircuitPython</source>
        <translation>CircuitPython</translation>
    </message>
    <message>
        <source>Python</source>
        <translation>Python</translation>
    </message>
    <message>
        <source>Tasmota</source>
        <translation>Tasmota</translation>
    </message>
</context>
<context>
    <name>orvik::RomCodeEntries</name>
    <message>
        <source>wrong check byte</source>
        <translation>falsches Prüfbyte</translation>
    </message>
    <message>
        <source>%1, backwards</source>
        <translation>%1, rückwärts</translation>
    </message>
    <message>
        <source>bytes in wire order</source>
        <translation>Bytes in Busreihenfolge</translation>
    </message>
    <message>
        <source>Linux sysfs name</source>
        <translation>Linux-sysfs-Name</translation>
    </message>
    <message>
        <source>Linux kernel log, with the check byte</source>
        <translation>Linux-Kernel-Log, mit Prüfbyte</translation>
    </message>
    <message>
        <source>OWFS name</source>
        <translation>OWFS-Name</translation>
    </message>
    <message>
        <source>OWFS name with the check byte</source>
        <translation>OWFS-Name mit Prüfbyte</translation>
    </message>
    <message>
        <source>digits in a row (DigiTemp)</source>
        <translation>Ziffern am Stück (DigiTemp)</translation>
    </message>
    <message>
        <source>C array</source>
        <translation>C-Array</translation>
    </message>
    <message>
        <source>Arduino DeviceAddress</source>
        <translation>Arduino-DeviceAddress</translation>
    </message>
    <message>
        <source>ESPHome address</source>
        <translation>ESPHome-Adresse</translation>
    </message>
    <message>
        <source>Tasmota Id, without family code and check byte</source>
        <translation>Tasmota-Id, ohne Familiencode und Prüfbyte</translation>
    </message>
    <message>
        <source>Python bytes</source>
        <translation>Python-bytes</translation>
    </message>
    <message>
        <source>decimal bytes</source>
        <translation>dezimale Bytes</translation>
    </message>
    <message>
        <source>Flipper Zero key file</source>
        <translation>Flipper-Zero-Schlüsseldatei</translation>
    </message>
    <message>
        <source>backwards, check byte first</source>
        <translation>rückwärts, Prüfbyte zuerst</translation>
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

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>orvik::BusMenu</name>
    <message>
        <source>Read from the 1-Wire bus</source>
        <translation>Прочитать с шины 1-Wire</translation>
    </message>
    <message>
        <source>Reading the bus…</source>
        <translation>Чтение шины…</translation>
    </message>
    <message>
        <source>No devices found</source>
        <translation>Устройства не найдены</translation>
    </message>
</context>
<context>
    <name>orvik::ContextMenus</name>
    <message>
        <source>Copy ROM code</source>
        <translation>Копировать ROM-код</translation>
    </message>
</context>
<context>
    <name>orvik::Form1</name>
    <message>
        <source>ID byte %1</source>
        <translation>Байт ID %1</translation>
    </message>
</context>
<context>
    <name>orvik::RomCodeEntries</name>
    <message>
        <source>wrong check byte</source>
        <translation>неверный контрольный байт</translation>
    </message>
    <message>
        <source>one of two readings</source>
        <translation>одно из двух прочтений</translation>
    </message>
</context>
<context>
    <name>orvik::RomCodeIntake</name>
    <message>
        <source>The pasted text reads as either code:</source>
        <translation>Вставленный текст читается как любой из этих кодов:</translation>
    </message>
    <message>
        <source>Codes in the pasted text:</source>
        <translation>Коды во вставленном тексте:</translation>
    </message>
    <message>
        <source>More codes in the text are not listed.</source>
        <translation>Остальные коды из текста здесь не показаны.</translation>
    </message>
    <message>
        <source>The check byte read from the bus, %1, is right.</source>
        <translation>Контрольный байт, прочитанный с шины, %1, верен.</translation>
    </message>
    <message>
        <source>The check byte read from the bus, %1, is wrong: a bad read. The right one is %2.</source>
        <translation>Контрольный байт, прочитанный с шины, %1, неверен: код прочитан с ошибкой. Верный байт: %2.</translation>
    </message>
    <message>
        <source>The pasted check byte %1 is right.</source>
        <translation>Вставленный контрольный байт %1 верен.</translation>
    </message>
    <message>
        <source>The pasted check byte %1 is wrong; the right one is %2.</source>
        <translation>Вставленный контрольный байт %1 неверен; верный: %2.</translation>
    </message>
    <message>
        <source>Family %1: %2</source>
        <translation>Семейство %1: %2</translation>
    </message>
</context>
</TS>

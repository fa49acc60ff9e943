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
    <message>
        <source>owserver address…</source>
        <translation>Адрес owserver…</translation>
    </message>
    <message>
        <source>The owservers to read, as HOST[:PORT]</source>
        <translation>Серверы owserver для чтения, в виде HOST[:PORT]</translation>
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
    <message>
        <source>Calculate</source>
        <translation>Подсчет</translation>
    </message>
    <message>
        <source>Out of date: the code has changed. Press %1 to calculate its check byte.</source>
        <translation>Устарело: код изменён. Нажмите «%1», чтобы вычислить его контрольный байт.</translation>
    </message>
</context>
<context>
    <name>orvik::OwserverDialog</name>
    <message>
        <source>owserver address</source>
        <translation>Адрес owserver</translation>
    </message>
    <message>
        <source>The owservers to read the 1-Wire bus from, as HOST[:PORT], several separated by blanks or commas. Left empty: %1.</source>
        <translation>Серверы owserver, с которых читать шину 1-Wire, в виде HOST[:PORT]; несколько — через пробелы или запятые. Если пусто: %1.</translation>
    </message>
    <message>
        <source>owserver addresses</source>
        <translation>Адреса owserver</translation>
    </message>
    <message>
        <source>%1 is set, and the bus menu reads its owservers instead: %2.</source>
        <translation>Задана переменная %1, и меню шины читает вместо этого её серверы: %2.</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ни одного</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no owserver address: %2</source>
        <translation>«%1» — не адрес owserver: %2</translation>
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
<context>
    <name>orvik::TitleBar</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
</TS>

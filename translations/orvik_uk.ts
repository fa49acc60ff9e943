<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk">
<context>
    <name>orvik::BusMenu</name>
    <message>
        <source>Read from the 1-Wire bus</source>
        <translation>Прочитати з шини 1-Wire</translation>
    </message>
    <message>
        <source>Reading the bus…</source>
        <translation>Читання шини…</translation>
    </message>
    <message>
        <source>No devices found</source>
        <translation>Пристроїв не знайдено</translation>
    </message>
    <message>
        <source>owserver address…</source>
        <translation>Адреса owserver…</translation>
    </message>
    <message>
        <source>The owservers to read, as HOST[:PORT]</source>
        <translation>Сервери owserver для читання, у вигляді HOST[:PORT]</translation>
    </message>
</context>
<context>
    <name>orvik::ContextMenus</name>
    <message>
        <source>Copy ROM code</source>
        <translation>Копіювати ROM-код</translation>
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
        <translation>Обчислити</translation>
    </message>
    <message>
        <source>Out of date: the code has changed. Press %1 to calculate its check byte.</source>
        <translation>Застаріло: код змінився. Натисніть «%1», щоб обчислити його контрольний байт.</translation>
    </message>
</context>
<context>
    <name>orvik::OwserverDialog</name>
    <message>
        <source>owserver address</source>
        <translation>Адреса owserver</translation>
    </message>
    <message>
        <source>The owservers to read the 1-Wire bus from, as HOST[:PORT], several separated by blanks or commas. Left empty: %1.</source>
        <translation>Сервери owserver, з яких читати шину 1-Wire, у вигляді HOST[:PORT]; кілька — через пробіли або коми. Якщо порожньо: %1.</translation>
    </message>
    <message>
        <source>owserver addresses</source>
        <translation>Адреси owserver</translation>
    </message>
    <message>
        <source>%1 is set, and the bus menu reads its owservers instead: %2.</source>
        <translation>Задано змінну %1, і меню шини читає натомість її сервери: %2.</translation>
    </message>
    <message>
        <source>none</source>
        <translation>жодного</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no owserver address: %2</source>
        <translation>«%1» — не адреса owserver: %2</translation>
    </message>
</context>
<context>
    <name>orvik::RomCodeEntries</name>
    <message>
        <source>wrong check byte</source>
        <translation>неправильний контрольний байт</translation>
    </message>
    <message>
        <source>one of two readings</source>
        <translation>одне з двох прочитань</translation>
    </message>
</context>
<context>
    <name>orvik::RomCodeIntake</name>
    <message>
        <source>The pasted text reads as either code:</source>
        <translation>Вставлений текст читається як будь-який із цих кодів:</translation>
    </message>
    <message>
        <source>Codes in the pasted text:</source>
        <translation>Коди у вставленому тексті:</translation>
    </message>
    <message>
        <source>More codes in the text are not listed.</source>
        <translation>Решту кодів із тексту тут не показано.</translation>
    </message>
    <message>
        <source>The check byte read from the bus, %1, is right.</source>
        <translation>Контрольний байт, прочитаний із шини, %1, правильний.</translation>
    </message>
    <message>
        <source>The check byte read from the bus, %1, is wrong: a bad read. The right one is %2.</source>
        <translation>Контрольний байт, прочитаний із шини, %1, неправильний: код прочитано з помилкою. Правильний байт: %2.</translation>
    </message>
    <message>
        <source>The pasted check byte %1 is right.</source>
        <translation>Вставлений контрольний байт %1 правильний.</translation>
    </message>
    <message>
        <source>The pasted check byte %1 is wrong; the right one is %2.</source>
        <translation>Вставлений контрольний байт %1 неправильний; правильний: %2.</translation>
    </message>
    <message>
        <source>Family %1: %2</source>
        <translation>Сімейство %1: %2</translation>
    </message>
</context>
<context>
    <name>orvik::TitleBar</name>
    <message>
        <source>Close</source>
        <translation>Закрити</translation>
    </message>
</context>
</TS>

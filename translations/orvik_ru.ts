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
    <message>
        <source>Copy ROM code as</source>
        <translation>Копировать ROM-код как</translation>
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
    <name>orvik::ReaderWords</name>
    <message>
        <source>No ROM code in the text</source>
        <translation>В тексте нет ROM-кода</translation>
    </message>
    <message>
        <source>No ROM code: %1</source>
        <translation>Нет ROM-кода: %1</translation>
    </message>
    <message>
        <source>No ROM code: character %1 &apos;%2&apos;: %3</source>
        <translation>Нет ROM-кода: символ %1 «%2»: %3</translation>
    </message>
    <message>
        <source>%1; a ROM code has %2, or %3 with its check byte</source>
        <translation>%1; в ROM-коде %2 байт, или %3 с контрольным байтом</translation>
    </message>
    <message>
        <source>nothing to read</source>
        <translation>нечего читать</translation>
    </message>
    <message>
        <source>no bytes between the braces</source>
        <translation>между скобками нет байтов</translation>
    </message>
    <message>
        <source>not a hexadecimal digit or separator</source>
        <translation>не шестнадцатеричная цифра и не разделитель</translation>
    </message>
    <message>
        <source>nothing may follow the closing brace</source>
        <translation>после закрывающей скобки ничего не должно быть</translation>
    </message>
    <message>
        <source>a brace may only open the whole list</source>
        <translation>скобка может открывать только весь список</translation>
    </message>
    <message>
        <source>a closing brace without an opening one</source>
        <translation>закрывающая скобка без открывающей</translation>
    </message>
    <message>
        <source>the opening brace is never closed</source>
        <translation>открывающая скобка не закрыта</translation>
    </message>
    <message>
        <source>no notation of a ROM code writes its bytes in these brackets</source>
        <translation>ни одна запись ROM-кода не ставит байты в такие скобки</translation>
    </message>
    <message>
        <source>no byte between two separators</source>
        <translation>между двумя разделителями нет байта</translation>
    </message>
    <message>
        <source>no byte before this separator</source>
        <translation>перед этим разделителем нет байта</translation>
    </message>
    <message>
        <source>no byte after this separator</source>
        <translation>после этого разделителя нет байта</translation>
    </message>
    <message>
        <source>no digits after 0x</source>
        <translation>после 0x нет цифр</translation>
    </message>
    <message>
        <source>not the same separator as the first one, a blank</source>
        <translation>не тот разделитель, что первый: пробел</translation>
    </message>
    <message>
        <source>not the same separator as the first one, &apos;%1&apos;</source>
        <translation>не тот разделитель, что первый: «%1»</translation>
    </message>
    <message>
        <source>a separated byte has at most two digits</source>
        <translation>в отдельном байте не больше двух цифр</translation>
    </message>
    <message>
        <source>a byte after 0x has at most two digits</source>
        <translation>в байте после 0x не больше двух цифр</translation>
    </message>
    <message>
        <source>between dots or hyphens every byte has two digits</source>
        <translation>между точками или дефисами в каждом байте две цифры</translation>
    </message>
    <message>
        <source>a byte in decimal is at most 255, without 0x</source>
        <translation>десятичный байт не больше 255 и без 0x</translation>
    </message>
    <message numerus="yes">
        <source>%n digits in a row; without separators every byte needs two digits</source>
        <translation>
            <numerusform>%n цифра подряд; без разделителей в каждом байте нужны две цифры</numerusform>
            <numerusform>%n цифры подряд; без разделителей в каждом байте нужны две цифры</numerusform>
            <numerusform>%n цифр подряд; без разделителей в каждом байте нужны две цифры</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte</source>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байта</numerusform>
            <numerusform>%n байт</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байта</numerusform>
            <numerusform>%n байт</numerusform>
        </translation>
    </message>
    <message>
        <source>more than %1 bytes</source>
        <translation>больше %1 байт</translation>
    </message>
    <message>
        <source>more than %1 digits after 0x; a ROM code as a number has %2 digits, or %3 without its check byte</source>
        <translation>больше %1 цифр после 0x; ROM-код числом — это %2 цифр, или %3 без контрольного байта</translation>
    </message>
    <message>
        <source>%1 digits after 0x; a ROM code as a number has %2 digits, or %3 without its check byte</source>
        <translation>%1 цифр после 0x; ROM-код числом — это %2 цифр, или %3 без контрольного байта</translation>
    </message>
    <message>
        <source>every byte of a C array needs 0x</source>
        <translation>каждому байту массива C нужен 0x</translation>
    </message>
    <message>
        <source>0x here, but not on the first byte</source>
        <translation>здесь 0x, а у первого байта нет</translation>
    </message>
    <message>
        <source>no 0x here, but on the first byte</source>
        <translation>здесь нет 0x, а у первого байта есть</translation>
    </message>
    <message>
        <source>quotes around some bytes but not others</source>
        <translation>кавычки вокруг одних байтов, но не других</translation>
    </message>
    <message>
        <source>a 48-bit ID without its family code</source>
        <translation>48-битный ID без кода семейства</translation>
    </message>
    <message>
        <source>no ROM code in the text</source>
        <translation>в тексте нет ROM-кода</translation>
    </message>
    <message>
        <source>longer than %1 characters</source>
        <translation>длиннее %1 символов</translation>
    </message>
    <message>
        <source>two different ROM codes</source>
        <translation>два разных ROM-кода</translation>
    </message>
    <message>
        <source>1-Wire libraries</source>
        <translation>библиотеки 1-Wire</translation>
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
        <translation>ядро Linux</translation>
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
        <translation>неверный контрольный байт</translation>
    </message>
    <message>
        <source>%1, backwards</source>
        <translation>%1, задом наперёд</translation>
    </message>
    <message>
        <source>bytes in wire order</source>
        <translation>байты в порядке шины</translation>
    </message>
    <message>
        <source>Linux sysfs name</source>
        <translation>имя в sysfs Linux</translation>
    </message>
    <message>
        <source>Linux kernel log, with the check byte</source>
        <translation>журнал ядра Linux, с контрольным байтом</translation>
    </message>
    <message>
        <source>OWFS name</source>
        <translation>имя OWFS</translation>
    </message>
    <message>
        <source>OWFS name with the check byte</source>
        <translation>имя OWFS с контрольным байтом</translation>
    </message>
    <message>
        <source>digits in a row (DigiTemp)</source>
        <translation>цифры подряд (DigiTemp)</translation>
    </message>
    <message>
        <source>C array</source>
        <translation>массив C</translation>
    </message>
    <message>
        <source>Arduino DeviceAddress</source>
        <translation>DeviceAddress для Arduino</translation>
    </message>
    <message>
        <source>ESPHome address</source>
        <translation>адрес ESPHome</translation>
    </message>
    <message>
        <source>Tasmota Id, without family code and check byte</source>
        <translation>Id в Tasmota, без кода семейства и контрольного байта</translation>
    </message>
    <message>
        <source>Python bytes</source>
        <translation>bytes в Python</translation>
    </message>
    <message>
        <source>decimal bytes</source>
        <translation>десятичные байты</translation>
    </message>
    <message>
        <source>Flipper Zero key file</source>
        <translation>файл ключа Flipper Zero</translation>
    </message>
    <message>
        <source>backwards, check byte first</source>
        <translation>задом наперёд, контрольный байт первым</translation>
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

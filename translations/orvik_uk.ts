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
    <message>
        <source>Copy ROM code as</source>
        <translation>Копіювати ROM-код як</translation>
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
    <name>orvik::ReaderWords</name>
    <message>
        <source>No ROM code in the text</source>
        <translation>У тексті немає ROM-коду</translation>
    </message>
    <message>
        <source>No ROM code: %1</source>
        <translation>Немає ROM-коду: %1</translation>
    </message>
    <message>
        <source>No ROM code: character %1 &apos;%2&apos;: %3</source>
        <translation>Немає ROM-коду: символ %1 «%2»: %3</translation>
    </message>
    <message>
        <source>%1; a ROM code has %2, or %3 with its check byte</source>
        <translation>%1; у ROM-коді %2 байтів, або %3 з контрольним байтом</translation>
    </message>
    <message>
        <source>nothing to read</source>
        <translation>нічого читати</translation>
    </message>
    <message>
        <source>no bytes between the braces</source>
        <translation>між дужками немає байтів</translation>
    </message>
    <message>
        <source>not a hexadecimal digit or separator</source>
        <translation>не шістнадцяткова цифра і не роздільник</translation>
    </message>
    <message>
        <source>nothing may follow the closing brace</source>
        <translation>після закривної дужки нічого не має бути</translation>
    </message>
    <message>
        <source>a brace may only open the whole list</source>
        <translation>дужка може відкривати лише весь список</translation>
    </message>
    <message>
        <source>a closing brace without an opening one</source>
        <translation>закривна дужка без відкривної</translation>
    </message>
    <message>
        <source>the opening brace is never closed</source>
        <translation>відкривна дужка не закрита</translation>
    </message>
    <message>
        <source>no notation of a ROM code writes its bytes in these brackets</source>
        <translation>жоден запис ROM-коду не ставить байти в такі дужки</translation>
    </message>
    <message>
        <source>no byte between two separators</source>
        <translation>між двома роздільниками немає байта</translation>
    </message>
    <message>
        <source>no byte before this separator</source>
        <translation>перед цим роздільником немає байта</translation>
    </message>
    <message>
        <source>no byte after this separator</source>
        <translation>після цього роздільника немає байта</translation>
    </message>
    <message>
        <source>no digits after 0x</source>
        <translation>після 0x немає цифр</translation>
    </message>
    <message>
        <source>not the same separator as the first one, a blank</source>
        <translation>не той роздільник, що перший: пробіл</translation>
    </message>
    <message>
        <source>not the same separator as the first one, &apos;%1&apos;</source>
        <translation>не той роздільник, що перший: «%1»</translation>
    </message>
    <message>
        <source>a separated byte has at most two digits</source>
        <translation>в окремому байті не більше двох цифр</translation>
    </message>
    <message>
        <source>a byte after 0x has at most two digits</source>
        <translation>у байті після 0x не більше двох цифр</translation>
    </message>
    <message>
        <source>between dots or hyphens every byte has two digits</source>
        <translation>між крапками чи дефісами в кожному байті дві цифри</translation>
    </message>
    <message>
        <source>a byte in decimal is at most 255, without 0x</source>
        <translation>десятковий байт не більше 255 і без 0x</translation>
    </message>
    <message numerus="yes">
        <source>%n digits in a row; without separators every byte needs two digits</source>
        <translation>
            <numerusform>%n цифра підряд; без роздільників кожному байту потрібні дві цифри</numerusform>
            <numerusform>%n цифри підряд; без роздільників кожному байту потрібні дві цифри</numerusform>
            <numerusform>%n цифр підряд; без роздільників кожному байту потрібні дві цифри</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte</source>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байти</numerusform>
            <numerusform>%n байтів</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байти</numerusform>
            <numerusform>%n байтів</numerusform>
        </translation>
    </message>
    <message>
        <source>more than %1 bytes</source>
        <translation>більше %1 байтів</translation>
    </message>
    <message>
        <source>more than %1 digits after 0x; a ROM code as a number has %2 digits, or %3 without its check byte</source>
        <translation>більше %1 цифр після 0x; ROM-код числом — це %2 цифр, або %3 без контрольного байта</translation>
    </message>
    <message>
        <source>%1 digits after 0x; a ROM code as a number has %2 digits, or %3 without its check byte</source>
        <translation>%1 цифр після 0x; ROM-код числом — це %2 цифр, або %3 без контрольного байта</translation>
    </message>
    <message>
        <source>every byte of a C array needs 0x</source>
        <translation>кожному байту масиву C потрібен 0x</translation>
    </message>
    <message>
        <source>0x here, but not on the first byte</source>
        <translation>тут 0x, а в першого байта немає</translation>
    </message>
    <message>
        <source>no 0x here, but on the first byte</source>
        <translation>тут немає 0x, а в першого байта є</translation>
    </message>
    <message>
        <source>quotes around some bytes but not others</source>
        <translation>лапки навколо одних байтів, але не інших</translation>
    </message>
    <message>
        <source>a 48-bit ID without its family code</source>
        <translation>48-бітний ID без коду сімейства</translation>
    </message>
    <message>
        <source>no ROM code in the text</source>
        <translation>у тексті немає ROM-коду</translation>
    </message>
    <message>
        <source>longer than %1 characters</source>
        <translation>довше за %1 символів</translation>
    </message>
    <message>
        <source>two different ROM codes</source>
        <translation>два різні ROM-коди</translation>
    </message>
    <message>
        <source>1-Wire libraries</source>
        <translation>бібліотеки 1-Wire</translation>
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
        <translation>неправильний контрольний байт</translation>
    </message>
    <message>
        <source>%1, backwards</source>
        <translation>%1, задом наперед</translation>
    </message>
    <message>
        <source>bytes in wire order</source>
        <translation>байти в порядку шини</translation>
    </message>
    <message>
        <source>Linux sysfs name</source>
        <translation>ім’я в sysfs Linux</translation>
    </message>
    <message>
        <source>Linux kernel log, with the check byte</source>
        <translation>журнал ядра Linux, з контрольним байтом</translation>
    </message>
    <message>
        <source>OWFS name</source>
        <translation>ім’я OWFS</translation>
    </message>
    <message>
        <source>OWFS name with the check byte</source>
        <translation>ім’я OWFS з контрольним байтом</translation>
    </message>
    <message>
        <source>digits in a row (DigiTemp)</source>
        <translation>цифри поспіль (DigiTemp)</translation>
    </message>
    <message>
        <source>C array</source>
        <translation>масив C</translation>
    </message>
    <message>
        <source>Arduino DeviceAddress</source>
        <translation>DeviceAddress для Arduino</translation>
    </message>
    <message>
        <source>ESPHome address</source>
        <translation>адреса ESPHome</translation>
    </message>
    <message>
        <source>Tasmota Id, without family code and check byte</source>
        <translation>Id у Tasmota, без коду сімейства й контрольного байта</translation>
    </message>
    <message>
        <source>Python bytes</source>
        <translation>bytes у Python</translation>
    </message>
    <message>
        <source>decimal bytes</source>
        <translation>десяткові байти</translation>
    </message>
    <message>
        <source>Flipper Zero key file</source>
        <translation>файл ключа Flipper Zero</translation>
    </message>
    <message>
        <source>backwards, check byte first</source>
        <translation>задом наперед, контрольний байт першим</translation>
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

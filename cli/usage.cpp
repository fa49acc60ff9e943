#include "usage.h"

namespace romcrc {

const std::string_view kUsage = R"(Usage: romcrc [--family FF] [--] [CODE...]
       romcrc [--family FF] --scan
       romcrc --data HEX...
       romcrc --bus[=DIR] | --owserver[=HOST[:PORT]]...
       romcrc --help | --version

Prints each 1-Wire ROM code CODE in wire order with its check byte, the CRC-8/MAXIM
of the family code and the six ID bytes. When CODE comes with a check byte, says
whether it is right; a code whose check byte is right only backwards is read
backwards, and says so. Then the device of a common family (DS18B20). With no
CODE, reads one code a line from standard input and answers line by line; blank
lines are skipped. A CODE or line may hold its code among other words, as tools
print it (ROM #0 : 28ECEDC7050000F6, a path, a kernel log line); one with no
code or two different ones is an error. A reading that nothing decides is
marked uncertain, with the other reading.

A CODE may be written as
  28 1D 3C 6B 05 00 00 9B   bytes between blanks, ':', '.', ',' or '-' (one kind)
  28:1D:3C:6B:5:0:0         where there are separators, one digit is a byte
  281D3C6B0500009B          14 or 16 digits in a row
  {0x28,0x1D,0x3C,0x6B,0x5,0x0,0x0,0x9B}
                            a C array
  28-0000056b3c1d           a Linux sysfs name: the family code, then the ID as
                            a number, most significant byte first
  28.0000056b3c1d.9b        the same in the kernel log, with the check byte
  0x9b0000056b3c1d28        a 64-bit number, check byte first
  9B 00 00 05 6B 3C 1D 28   backwards, check byte first
  28.E33966040000           an OWFS name: the family code, then the ID in wire
                            order; also with the check byte, 28.E33966040000.1E
  b'(\x82\x9b\x94\x05\x00\x00\x87'
                            a Python bytes value; lists of hex strings or of
                            decimal bytes ([40, 250, 108, ...]) too
  011543E249BA              a bare 48-bit ID, most significant byte first,
                            with --family
Letters may be lower case, or the Russian-layout ф и с в у а for A-F. A code
with blanks needs quotes, or its seven or eight bytes as arguments of their own
(romcrc 28 1D 3C 6B 5 0 0, or a C array as it is: romcrc 0x28, 0x1D, ... 0x0).

Options:
  --data HEX...   prints the CRC-8/MAXIM of any bytes, such as a sensor's
                  scratchpad without its last byte
  --bus[=DIR]     lists the devices the Linux w1 subsystem has found on its
                  buses, from DIR (/sys/bus/w1/devices): the check byte is
                  the one of the device's id file; with the name alone there
                  is none
  --owserver[=HOST[:PORT]]
                  lists the devices of an OWFS owserver (localhost:4304; a
                  PORT alone is on this machine, [::1]:4304 is IPv6), with
                  the check byte of each one's address
                  Both may be repeated and mixed. One line a device: the
                  code with its check byte, the verdict, the family and where
                  it was seen; nothing when no device is present. Each step
                  with a server waits at most 3 s, the whole at most 10 s.
  --help          prints this help
  --version       prints the version
  --family FF     the family code of bare 48-bit IDs
  --scan          prints every code found in any text on standard input (a
                  kernel log, a tool's output), whatever its line lengths,
                  with the line and character it starts at; text without
                  codes is passed over. Finding no code at all is no error:
                  it prints nothing and exits with 0.
  --              ends the options: every argument after it is a CODE

Exit status: 0 when every code was read and every given check byte was right,
1 when a check byte was wrong, 2 when some input, bus or owserver could not be
read or the answers could not be written. Errors go to standard error, with the
argument or line they were found in, or the bus, server or device. A reader
that stops early (romcrc --scan < log | head -1) ends romcrc by SIGPIPE, as
it ends grep and cat: quietly, with status 141 in the shell; where SIGPIPE
is ignored, the broken pipe is an error, and the status 2.

Examples:
  $ romcrc 281d3c6b050000
  28 1D 3C 6B 05 00 00 9B  DS18B20
  $ romcrc "9B 00 00 05 6B 3C 1D 28"
  28 1D 3C 6B 05 00 00 9B  check byte right, read reversed  DS18B20
  $ romcrc 28.0000056b3c1d.9c
  28 1D 3C 6B 05 00 00 9B  check byte 9C wrong  DS18B20
  romcrc: argument 1: check byte 9C is wrong, the right one is 9B
  $ romcrc "ROM #0 : 28ECEDC7050000F6" 10.67C6697351FF.8D
  28 EC ED C7 05 00 00 F6  check byte right  DS18B20
  10 67 C6 69 73 51 FF 8D  check byte right  DS18S20
  $ romcrc --family 28 011543E249BA
  28 BA 49 E2 43 15 01 1A  DS18B20
  $ romcrc --data 50 05 4B 46 7F FF 0C 10
  1C
  $ romcrc < /sys/bus/w1/devices/w1_bus_master1/w1_master_slaves
  $ romcrc --scan < /var/log/kern.log)";

std::string VersionLine() {
  return std::string("romcrc ") + ORVIK_VERSION;
}

}  // namespace romcrc

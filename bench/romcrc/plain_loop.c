/* The anchor of the romcrc benchmark: the plainest C loop that checks a ROM code a line
   written as "28 44 20 82 3C FD E6 D0": fgets, two hex digits a byte, a 256-entry table,
   stdio out. No checks at all; romcrc's work is measured against this. */
#include <stdio.h>

static int Hex(int c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

int main(void) {
  static const char kDigits[] = "0123456789ABCDEF";
  unsigned char table[256];
  for (unsigned b = 0; b < 256; ++b) {
    unsigned crc = b;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0x8C : crc >> 1;
    table[b] = (unsigned char)crc;
  }
  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    unsigned char bytes[8];
    unsigned char crc = 0;
    for (int i = 0; i < 8; ++i)
      bytes[i] = (unsigned char)(Hex(line[3 * i]) << 4 | Hex(line[3 * i + 1]));
    for (int i = 0; i < 7; ++i) crc = table[crc ^ bytes[i]];
    char out[24];
    for (int i = 0; i < 8; ++i) {
      const unsigned value = i < 7 ? bytes[i] : crc;
      out[3 * i] = kDigits[value >> 4];
      out[3 * i + 1] = kDigits[value & 15];
      out[3 * i + 2] = ' ';
    }
    out[23] = '\0';
    fputs(out, stdout);
    fputs(crc == bytes[7] ? "  check byte right\n" : "  check byte wrong\n", stdout);
  }
  return 0;
}

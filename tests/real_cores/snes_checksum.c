/*
 * varnolith-snes-checksum ROM: writes the header checksum of a 32 KiB LoROM
 * Super Nintendo image in place. The checksum ($7FDE, low byte first) is the sum
 * of all bytes, counted with the complement and checksum fields as FF FF 00 00;
 * the complement ($7FDC) is the checksum XOR FFFF.
 */
#include <stdio.h>
#include <string.h>

#define ROM_SIZE 0x8000
#define COMPLEMENT 0x7FDC

int main(int argc, char **argv)
{
    static unsigned char rom[ROM_SIZE + 1];
    unsigned sum = 0;
    size_t size;
    FILE *f;
    if (argc != 2) {
        fprintf(stderr, "usage: %s ROM\n", argv[0]);
        return 2;
    }
    f = fopen(argv[1], "rb");
    if (!f) {
        perror(argv[1]);
        return 2;
    }
    size = fread(rom, 1, sizeof rom, f);
    fclose(f);
    if (size != ROM_SIZE) {
        fprintf(stderr, "%s: %zu bytes, not a 32 KiB LoROM image\n", argv[1], size);
        return 2;
    }
    memcpy(rom + COMPLEMENT, "\xFF\xFF\x00\x00", 4);
    for (size_t i = 0; i < ROM_SIZE; i++)
        sum += rom[i];
    sum &= 0xFFFF;
    rom[COMPLEMENT] = (unsigned char)(sum ^ 0xFFFF);
    rom[COMPLEMENT + 1] = (unsigned char)((sum ^ 0xFFFF) >> 8);
    rom[COMPLEMENT + 2] = (unsigned char)sum;
    rom[COMPLEMENT + 3] = (unsigned char)(sum >> 8);
    f = fopen(argv[1], "r+b");
    if (!f || fwrite(rom, 1, ROM_SIZE, f) != ROM_SIZE || fclose(f) != 0) {
        perror(argv[1]);
        return 2;
    }
    printf("%s: checksum %04X, complement %04X\n", argv[1], sum, sum ^ 0xFFFF);
    return 0;
}

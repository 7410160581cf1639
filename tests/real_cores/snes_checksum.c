/*
 * varnolith-snes-checksum ROM
 *     writes the header checksum of a 32 KiB LoROM Super Nintendo image in place.
 * varnolith-snes-checksum --copies N ROM OUT
 *     writes to OUT the 32 KiB image ROM repeated N times (N a power of two up to
 *     128), as a larger cartridge mirrors it: its header's ROM size ($7FD7, the
 *     size as 2^n KiB) says N × 32 KiB, and every copy holds the checksum of the
 *     whole image. Some cores refuse a cartridge that says it is smaller than
 *     128 KiB.
 *
 * The checksum ($7FDE, low byte first) is the sum of all bytes, counted with the
 * complement and checksum fields as FF FF 00 00; the complement ($7FDC) is the
 * checksum XOR FFFF.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define ROM_SIZE 0x8000
#define ROM_SIZE_CODE 0x7FD7 /* 5: 32 KiB */
#define COMPLEMENT 0x7FDC

static int usage(const char *program)
{
    fprintf(stderr, "usage: %s ROM | %s --copies N ROM OUT\n", program, program);
    return 2;
}

int main(int argc, char **argv)
{
    static unsigned char rom[ROM_SIZE + 1];
    unsigned long copies = 1;
    unsigned sum = 0;
    const char *in, *out;
    char *end;
    size_t size;
    FILE *f;
    if (argc == 2) {
        in = out = argv[1];
    } else if (argc == 5 && !strcmp(argv[1], "--copies")) {
        copies = strtoul(argv[2], &end, 10);
        if (*end || copies == 0 || copies > 128 || (copies & (copies - 1)))
            return usage(argv[0]);
        in = argv[3];
        out = argv[4];
    } else {
        return usage(argv[0]);
    }
    f = fopen(in, "rb");
    if (!f) {
        perror(in);
        return 2;
    }
    size = fread(rom, 1, sizeof rom, f);
    fclose(f);
    if (size != ROM_SIZE) {
        fprintf(stderr, "%s: %zu bytes, not a 32 KiB LoROM image\n", in, size);
        return 2;
    }
    if (argc == 5) {
        unsigned char code = 5;
        for (unsigned long n = copies; n > 1; n >>= 1)
            code++;
        rom[ROM_SIZE_CODE] = code;
    }
    memcpy(rom + COMPLEMENT, "\xFF\xFF\x00\x00", 4);
    for (size_t i = 0; i < ROM_SIZE; i++)
        sum += rom[i];
    sum = (sum * (unsigned)copies) & 0xFFFF;
    rom[COMPLEMENT] = (unsigned char)(sum ^ 0xFFFF);
    rom[COMPLEMENT + 1] = (unsigned char)((sum ^ 0xFFFF) >> 8);
    rom[COMPLEMENT + 2] = (unsigned char)sum;
    rom[COMPLEMENT + 3] = (unsigned char)(sum >> 8);
    f = fopen(out, argc == 2 ? "r+b" : "wb");
    if (!f) {
        perror(out);
        return 2;
    }
    for (unsigned long i = 0; i < copies; i++)
        if (fwrite(rom, 1, ROM_SIZE, f) != ROM_SIZE) {
            perror(out);
            fclose(f);
            return 2;
        }
    if (fclose(f) != 0) {
        perror(out);
        return 2;
    }
    printf("%s: %lu KiB, checksum %04X, complement %04X\n", out, copies * 32, sum, sum ^ 0xFFFF);
    return 0;
}

/*
 * varnolith-cartridge-variant KIND IN OUT
 *     writes to OUT a variant of the test cartridge IN:
 *
 *   gb-clock   the Game Boy cartridge (roms/gb/test.gb) as an MBC3 cartridge with
 *              a clock, RAM and battery (cartridge type 0x10): the program runs as
 *              it is (MBC3 enables and maps its RAM as MBC1 does), and the header
 *              checksum (014D) and global checksum (014E-014F, high byte first) are
 *              written again.
 *   gba-sram   the Game Boy Advance cartridge (roms/gba/test.gba) with 32 KiB of
 *              battery-backed SRAM: the text "SRAM_V113" that save-type detection
 *              looks for, and in its main loop a copy of SRAM's first byte to its
 *              second (0E000001 <- 0E000000), so that a battery save put into a
 *              state shows up in the copy. The loop's last instruction (a branch
 *              back to its start) branches to the added code instead, which
 *              branches back.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_ROM 0x10000

static unsigned char rom[MAX_ROM];

static int fail(const char *what, const char *detail)
{
    fprintf(stderr, "varnolith-cartridge-variant: %s%s\n", what, detail);
    return 2;
}

static uint32_t get_le32(size_t at)
{
    return (uint32_t)rom[at] | (uint32_t)rom[at + 1] << 8 | (uint32_t)rom[at + 2] << 16 | (uint32_t)rom[at + 3] << 24;
}

static void put_le32(size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        rom[at + (size_t)i] = (unsigned char)(value >> (8 * i));
}

/* The ARM branch (B) at `from` to `to`. */
static uint32_t arm_branch(size_t from, size_t to)
{
    return 0xEA000000u | ((uint32_t)(((long)to - (long)from - 8) / 4) & 0xFFFFFFu);
}

static int game_boy_clock(size_t size)
{
    unsigned x = 0, sum = 0;
    if (size != 0x8000 || rom[0x147] != 0x03)
        return fail("not the 32 KiB MBC1+RAM+BATTERY test cartridge", "");
    rom[0x147] = 0x10; /* MBC3+TIMER+RAM+BATTERY */
    for (size_t i = 0x134; i < 0x14D; i++)
        x = (x - rom[i] - 1) & 0xFF;
    rom[0x14D] = (unsigned char)x;
    for (size_t i = 0; i < size; i++)
        if (i != 0x14E && i != 0x14F)
            sum += rom[i];
    rom[0x14E] = (unsigned char)(sum >> 8);
    rom[0x14F] = (unsigned char)sum;
    return 0;
}

static int advance_sram(size_t size)
{
    /* The code of the test cartridge ends at the first zero word after its header;
     * its last word is the branch back to the main loop. */
    static const char text[] = "SRAM_V113";
    size_t end = 0xC0, loop_end, main_loop, code, tag;
    unsigned c = 0;
    while (end + 4 <= size && get_le32(end) != 0)
        end += 4;
    loop_end = end - 4;
    if (size != 1024 || end > 0x200 || (get_le32(loop_end) & 0xFF000000u) != 0xEA000000u)
        return fail("not the Game Boy Advance test cartridge", "");
    main_loop = (size_t)((long)loop_end + 8 + 4 * (((int32_t)(get_le32(loop_end) << 8)) >> 8));
    code = (end + 15) & ~(size_t)15;
    put_le32(loop_end, arm_branch(loop_end, code));
    put_le32(code, 0xE3A0840Eu);      /* mov  r8, #0x0E000000 */
    put_le32(code + 4, 0xE5D82000u);  /* ldrb r2, [r8] */
    put_le32(code + 8, 0xE5C82001u);  /* strb r2, [r8, #1] */
    put_le32(code + 12, arm_branch(code + 12, main_loop));
    tag = code + 16;
    memcpy(rom + tag, text, sizeof text - 1);
    /* The header's complement check over A0-BC is unchanged: the header is. */
    for (size_t i = 0xA0; i < 0xBD; i++)
        c = (c - rom[i]) & 0xFF;
    if (rom[0xBD] != ((c - 0x19) & 0xFF))
        return fail("the cartridge's header complement check is wrong", "");
    return 0;
}

int main(int argc, char **argv)
{
    size_t size;
    int status;
    FILE *f;
    if (argc != 4)
        return fail("usage: varnolith-cartridge-variant gb-clock|gba-sram IN OUT", "");
    f = fopen(argv[2], "rb");
    if (!f)
        return fail("cannot open ", argv[2]);
    size = fread(rom, 1, sizeof rom, f);
    fclose(f);
    if (!strcmp(argv[1], "gb-clock"))
        status = game_boy_clock(size);
    else if (!strcmp(argv[1], "gba-sram"))
        status = advance_sram(size);
    else
        return fail("no variant ", argv[1]);
    if (status)
        return status;
    f = fopen(argv[3], "wb");
    if (!f || fwrite(rom, 1, size, f) != size || fclose(f) != 0)
        return fail("cannot write ", argv[3]);
    printf("%s: the %s variant of %s\n", argv[3], argv[1], argv[2]);
    return 0;
}

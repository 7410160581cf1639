/*
 * varnolith-retro-host: runs a test cartridge in a real emulator core (a libretro
 * core, loaded with dlopen) and checks the console's memory.
 *
 *   varnolith-retro-host [OPTION...] CORE.so ROM COMMAND...
 *
 * Options:
 *   --console snes|nes|gb|gba|genesis
 *                         the console; else taken from the ROM's extension (.sfc
 *                         .smc: snes; .nes: nes; .gb .gbc: gb; .gba: gba; .md .gen
 *                         .bin: genesis)
 *   --swapped             the core keeps the console's memory in 16-bit words whose
 *                         two bytes are swapped (the 68000's RAM on a little-endian
 *                         machine): the console's byte A lies at A XOR 1
 *   --state-memory ADDR=OFFSET
 *                         the core exposes no memory holding ADDR: read (and poke)
 *                         the console's memory that holds it in a fresh
 *                         retro_serialize, where its first byte lies at OFFSET (hex),
 *                         laid out as the table below says. Once per memory.
 *   --option KEY=VALUE    the core option KEY takes VALUE, one of the values the
 *                         core lists for it (every other option keeps its default)
 *
 * The commands run in order:
 *
 *   run N                 run N frames
 *   save FILE             write the core's own state (retro_serialize) to FILE
 *   save-retroarch FILE   write the same state as RetroArch 1.14 does with
 *                         compression on: RZIP(RASTATE("MEM " block, "END " block)),
 *                         131072-byte chunks, zlib level 6 each
 *   load FILE             read a state file, take off its gzip or RZIP layer and its
 *                         RASTATE layer if it has them, and hand the core data to
 *                         retro_unserialize
 *   cheat CODE            retro_cheat_set(next index, enabled, CODE)
 *   expect [N:]ADDR=VV[,VV...]
 *                         compare the console's memory from ADDR (hex) on with the
 *                         bytes VV (hex); prints "expect ...: found VV...: ok" or
 *                         "...: DIFFERS" and goes on with the next command
 *   poke [N:]ADDR=VV[,VV...]
 *                         write the bytes into the console's memory from ADDR on (the
 *                         memory that expect reads), as a debugger does
 *   save-ram FILE         write the core's battery save as a frontend writes its .srm:
 *                         all of the memory it exposes as SAVE_RAM, the size it gives
 *   save-memory ADDR=FILE write the console's memory from ADDR to the end of the memory
 *                         that holds it (the memory that expect reads) to FILE
 *   expect-file ADDR=FILE compare the console's memory from ADDR on (the memory that
 *                         expect reads) with the bytes of FILE; prints ok or where it
 *                         differs first, and goes on with the next command
 *
 * Console addresses that expect and poke name, and the memory the core exposes
 * for them:
 *   snes     7E0000-7FFFFF  work RAM (SYSTEM_RAM);  700000-707FFF  cartridge RAM
 *                           of a LoROM cartridge (SAVE_RAM)
 *   nes      0000-07FF      work RAM (SYSTEM_RAM);  6000-7FFF  cartridge RAM (SAVE_RAM)
 *   gb       C000-DFFF      work RAM (SYSTEM_RAM), bank by bank: C000-CFFF first,
 *                           then bank n of D000-DFFF at n * 0x1000 (D000 = bank 1);
 *                           on a colour Game Boy "N:D000" names bank N (1-7);
 *                           A000-BFFF  cartridge RAM bank 0 (SAVE_RAM)
 *   gba      02000000-0203FFFF  EWRAM (SYSTEM_RAM);  0E000000-0E007FFF  SRAM (SAVE_RAM)
 *   genesis  FF0000-FFFFFF  68000 work RAM (SYSTEM_RAM)
 *
 * The current folder is the cores' system and save folder. Example (a state
 * written by Varnolith, checked in a fresh core):
 *
 *   varnolith-retro-host nestopia_libretro.so test.nes load patched.state \
 *       expect 0400=77 run 2 expect 0401=77
 *
 * Exit status: 0 when every command succeeded; 1 when an expect found other bytes;
 * 2 for a usage error or a core, ROM or file that could not be used; 3 when a state
 * file's layers are damaged; 4 when the core refused the state.
 *
 * The state layers are read here with zlib alone, independently of Varnolith's own
 * engine, so a state that Varnolith wrote and this host loads is checked by two
 * separate readers and by the emulator itself.
 */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <zlib.h>

#include "retro_api.h"

enum { EXIT_DIFFERS = 1, EXIT_USAGE = 2, EXIT_LAYERS = 3, EXIT_REFUSED = 4 };

/* No state of these consoles comes near this; a larger size means a damaged file. */
#define MAX_FILE_SIZE ((size_t)256 << 20)

#define RZIP_CHUNK_SIZE 131072u
#define RZIP_HEADER_SIZE 20u
#define RZIP_LEVEL 6

static const char *program = "varnolith-retro-host";

static void die(int status, const char *fmt, ...)
{
    va_list ap;
    fprintf(stderr, "%s: ", program);
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
    fputc('\n', stderr);
    exit(status);
}

static void *xmalloc(size_t size)
{
    void *p = malloc(size ? size : 1);
    if (!p)
        die(EXIT_USAGE, "out of memory (%zu bytes)", size);
    return p;
}

/* ---- the core ---- */

static struct {
    void (*init)(void);
    void (*deinit)(void);
    unsigned (*api_version)(void);
    void (*get_system_info)(struct retro_system_info *);
    void (*set_environment)(retro_environment_t);
    void (*set_video_refresh)(retro_video_refresh_t);
    void (*set_audio_sample)(retro_audio_sample_t);
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t);
    void (*set_input_poll)(retro_input_poll_t);
    void (*set_input_state)(retro_input_state_t);
    bool (*load_game)(const struct retro_game_info *);
    void (*unload_game)(void);
    void (*run)(void);
    size_t (*serialize_size)(void);
    bool (*serialize)(void *, size_t);
    bool (*unserialize)(const void *, size_t);
    void (*cheat_set)(unsigned, bool, const char *);
    void *(*get_memory_data)(unsigned);
    size_t (*get_memory_size)(unsigned);
} core;

static void core_log(enum retro_log_level level, const char *fmt, ...)
{
    va_list ap;
    if (level < RETRO_LOG_WARN && !getenv("VARNOLITH_RETRO_HOST_VERBOSE"))
        return;
    fputs("[core] ", stderr);
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
}

/* Core options: each keeps its default, the first of the values that the core
 * lists with SET_VARIABLES ("Description; default|other|..."), unless --option
 * gives another of those values. */
#define MAX_OPTIONS 256
static struct {
    char *key, *value;
} options[MAX_OPTIONS];
static size_t option_count;

/* --option KEY=VALUE, as given, and whether the core listed each. */
static const char *given_options[MAX_OPTIONS];
static bool given_listed[MAX_OPTIONS];
static size_t given_count;

static char *copy_text(const char *text, size_t length)
{
    char *copy = xmalloc(length + 1);
    memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

static void free_options(void)
{
    for (size_t i = 0; i < option_count; i++) {
        free(options[i].key);
        free(options[i].value);
    }
    option_count = 0;
}

/* Whether `value` is one of the values of the list "a|b|c". */
static bool among(const char *value, const char *values)
{
    size_t length = strlen(value);
    for (;;) {
        size_t here = strcspn(values, "|");
        if (here == length && !strncmp(values, value, length))
            return true;
        if (!values[here])
            return false;
        values += here + 1;
    }
}

static void set_options(const struct retro_variable *list)
{
    free_options(); /* a second list replaces the first */
    for (; list->key && option_count < MAX_OPTIONS; list++) {
        const char *values = list->value ? strstr(list->value, "; ") : NULL;
        size_t key_length = strlen(list->key);
        if (!values)
            continue;
        values += 2;
        options[option_count].key = copy_text(list->key, key_length);
        options[option_count].value = copy_text(values, strcspn(values, "|"));
        for (size_t i = 0; i < given_count; i++) {
            const char *given = given_options[i];
            if (strncmp(given, list->key, key_length) || given[key_length] != '=')
                continue;
            if (!among(given + key_length + 1, values))
                die(EXIT_USAGE, "--option %s: the core's values are %s", given, values);
            free(options[option_count].value);
            options[option_count].value = copy_text(given + key_length + 1, strlen(given + key_length + 1));
            given_listed[i] = true;
        }
        option_count++;
    }
}

static bool get_option(struct retro_variable *variable)
{
    variable->value = NULL;
    for (size_t i = 0; variable->key && i < option_count; i++)
        if (!strcmp(options[i].key, variable->key)) {
            variable->value = options[i].value;
            return true;
        }
    return false;
}

/* The cores find no system or save files (the current folder holds none). */
static bool environment(unsigned cmd, void *data)
{
    switch (cmd) {
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *(bool *)data = true;
        return true;
    case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        *(const char **)data = ".";
        return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        return true;
    case RETRO_ENVIRONMENT_SET_VARIABLES:
        set_options(data);
        return true;
    case RETRO_ENVIRONMENT_GET_VARIABLE:
        return get_option(data);
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *(bool *)data = false;
        return true;
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        ((struct retro_log_callback *)data)->log = core_log;
        return true;
    default:
        return false;
    }
}

static void video_refresh(const void *data, unsigned width, unsigned height, size_t pitch)
{
    (void)data, (void)width, (void)height, (void)pitch;
}
static void audio_sample(int16_t left, int16_t right) { (void)left, (void)right; }
static size_t audio_sample_batch(const int16_t *data, size_t frames)
{
    (void)data;
    return frames;
}
static void input_poll(void) {}
static int16_t input_state(unsigned port, unsigned device, unsigned index, unsigned id)
{
    (void)port, (void)device, (void)index, (void)id;
    return 0;
}

static void *core_symbol(void *library, const char *name)
{
    void *p = dlsym(library, name);
    if (!p)
        die(EXIT_USAGE, "the core has no %s", name);
    return p;
}

static void open_core(const char *path)
{
    void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        die(EXIT_USAGE, "cannot load the core: %s", dlerror());
#define SYMBOL(field) *(void **)&core.field = core_symbol(library, "retro_" #field)
    SYMBOL(init);
    SYMBOL(deinit);
    SYMBOL(api_version);
    SYMBOL(get_system_info);
    SYMBOL(set_environment);
    SYMBOL(set_video_refresh);
    SYMBOL(set_audio_sample);
    SYMBOL(set_audio_sample_batch);
    SYMBOL(set_input_poll);
    SYMBOL(set_input_state);
    SYMBOL(load_game);
    SYMBOL(unload_game);
    SYMBOL(run);
    SYMBOL(serialize_size);
    SYMBOL(serialize);
    SYMBOL(unserialize);
    SYMBOL(cheat_set);
    SYMBOL(get_memory_data);
    SYMBOL(get_memory_size);
#undef SYMBOL
    if (core.api_version() != RETRO_API_VERSION)
        die(EXIT_USAGE, "the core speaks API version %u, not %u", core.api_version(), RETRO_API_VERSION);
}

/* ---- files ---- */

struct buffer {
    unsigned char *data;
    size_t size;
};

static struct buffer read_file(const char *path)
{
    struct buffer b = { NULL, 0 };
    size_t capacity = 65536;
    FILE *f = fopen(path, "rb");
    if (!f)
        die(EXIT_USAGE, "cannot open %s: %s", path, strerror(errno));
    b.data = xmalloc(capacity);
    for (;;) {
        size_t got = fread(b.data + b.size, 1, capacity - b.size, f);
        b.size += got;
        if (b.size < capacity)
            break;
        if (capacity >= MAX_FILE_SIZE)
            die(EXIT_USAGE, "%s is larger than %zu bytes", path, MAX_FILE_SIZE);
        capacity *= 2;
        b.data = realloc(b.data, capacity);
        if (!b.data)
            die(EXIT_USAGE, "out of memory reading %s", path);
    }
    if (ferror(f))
        die(EXIT_USAGE, "cannot read %s", path);
    fclose(f);
    return b;
}

static void write_file(const char *path, const unsigned char *data, size_t size)
{
    FILE *f = fopen(path, "wb");
    if (!f)
        die(EXIT_USAGE, "cannot create %s: %s", path, strerror(errno));
    if (fwrite(data, 1, size, f) != size || fclose(f) != 0)
        die(EXIT_USAGE, "cannot write %s", path);
}

static uint32_t get_le32(const unsigned char *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static void put_le32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        p[i] = (unsigned char)(v >> (8 * i));
}

/* ---- state layers ---- */

static const unsigned char rzip_magic[8] = { '#', 'R', 'Z', 'I', 'P', 'v', 1, '#' };

/* A gzip member (snes9x's .000 files): the whole file must be one member. */
static struct buffer gunzip(struct buffer in)
{
    struct buffer out = { NULL, 0 };
    size_t capacity = 1 << 20;
    z_stream z;
    int r = Z_OK;
    memset(&z, 0, sizeof z);
    if (in.size > UINT32_MAX || inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        die(EXIT_LAYERS, "gzip: cannot start inflating");
    out.data = xmalloc(capacity);
    z.next_in = in.data;
    z.avail_in = (uInt)in.size;
    while (r == Z_OK) {
        if (out.size == capacity) {
            if (capacity >= MAX_FILE_SIZE)
                die(EXIT_LAYERS, "gzip: inflates to more than %zu bytes", MAX_FILE_SIZE);
            capacity *= 2;
            out.data = realloc(out.data, capacity);
            if (!out.data)
                die(EXIT_USAGE, "out of memory");
        }
        z.next_out = out.data + out.size;
        z.avail_out = (uInt)(capacity - out.size);
        r = inflate(&z, Z_NO_FLUSH);
        out.size = capacity - z.avail_out;
    }
    if (r != Z_STREAM_END)
        die(EXIT_LAYERS, "gzip: damaged or cut short (zlib %d)", r);
    if (z.avail_in != 0)
        die(EXIT_LAYERS, "gzip: %u bytes follow the member", z.avail_in);
    inflateEnd(&z);
    printf("layer: gzip, %zu bytes inside\n", out.size);
    return out;
}

/* RetroArch's RZIP: "#RZIPv\1#", LE32 chunk size, LE64 total size, then per chunk
 * LE32 compressed size and one complete zlib stream of at most chunk-size bytes. */
static struct buffer unrzip(struct buffer in)
{
    struct buffer out = { NULL, 0 };
    uint32_t chunk_size;
    uint64_t total;
    size_t pos = RZIP_HEADER_SIZE;
    unsigned chunks = 0;
    if (in.size < RZIP_HEADER_SIZE)
        die(EXIT_LAYERS, "RZIP: header cut short");
    chunk_size = get_le32(in.data + 8);
    total = get_le32(in.data + 12) | (uint64_t)get_le32(in.data + 16) << 32;
    if (chunk_size == 0)
        die(EXIT_LAYERS, "RZIP: chunk size 0");
    if (total > MAX_FILE_SIZE)
        die(EXIT_LAYERS, "RZIP: total size %llu is too large", (unsigned long long)total);
    out.data = xmalloc((size_t)total);
    while (out.size < total) {
        uLong want = (uLong)(total - out.size) < chunk_size ? (uLong)(total - out.size) : chunk_size;
        uLongf produced = want;
        uLong consumed;
        uint32_t packed;
        int r;
        if (in.size - pos < 4)
            die(EXIT_LAYERS, "RZIP: chunk %u: header cut short", chunks);
        packed = get_le32(in.data + pos);
        pos += 4;
        if (packed > in.size - pos)
            die(EXIT_LAYERS, "RZIP: chunk %u: %u bytes, only %zu left", chunks, packed, in.size - pos);
        consumed = packed;
        r = uncompress2(out.data + out.size, &produced, in.data + pos, &consumed);
        if (r != Z_OK || produced != want || consumed != packed)
            die(EXIT_LAYERS, "RZIP: chunk %u does not inflate to %lu bytes (zlib %d, %lu bytes out of %lu in)",
                chunks, want, r, produced, consumed);
        pos += packed;
        out.size += produced;
        chunks++;
    }
    if (pos != in.size)
        die(EXIT_LAYERS, "RZIP: %zu bytes follow the last chunk", in.size - pos);
    printf("layer: RZIP, chunk size %u, %u chunk(s), %zu bytes inside\n", chunk_size, chunks, out.size);
    return out;
}

/* RetroArch's RASTATE: "RASTATE" + version 1, then blocks of a 4-character tag,
 * LE32 size and the data padded with zeros to a multiple of 8, up to the "END "
 * block. The one "MEM " block holds the core's data. */
static struct buffer rastate_core_data(struct buffer in)
{
    struct buffer mem = { NULL, 0 };
    size_t pos = 8;
    if (in.data[7] != 1)
        die(EXIT_LAYERS, "RASTATE: version %u, not 1", in.data[7]);
    printf("layer: RASTATE, blocks");
    for (;;) {
        uint32_t size;
        size_t padded;
        if (in.size - pos < 8)
            die(EXIT_LAYERS, "\nRASTATE: ends without an \"END \" block");
        size = get_le32(in.data + pos + 4);
        printf(" %.4s:%u", (const char *)in.data + pos, size);
        if (!memcmp(in.data + pos, "END ", 4)) {
            pos += 8;
            break;
        }
        padded = (size_t)size + (8 - size % 8) % 8;
        if (padded > in.size - pos - 8)
            die(EXIT_LAYERS, "\nRASTATE: block %.4s runs past the end of the file", (const char *)in.data + pos);
        if (!memcmp(in.data + pos, "MEM ", 4)) {
            if (mem.data)
                die(EXIT_LAYERS, "\nRASTATE: two \"MEM \" blocks");
            mem.data = in.data + pos + 8;
            mem.size = size;
        }
        pos += 8 + padded;
    }
    printf("\n");
    if (pos != in.size)
        die(EXIT_LAYERS, "RASTATE: %zu bytes follow the \"END \" block", in.size - pos);
    if (!mem.data)
        die(EXIT_LAYERS, "RASTATE: no \"MEM \" block");
    return mem;
}

static void load_state(const char *path)
{
    struct buffer file = read_file(path), inner = file, data;
    if (file.size >= 2 && file.data[0] == 0x1f && file.data[1] == 0x8b)
        inner = gunzip(file);
    else if (file.size >= sizeof rzip_magic && !memcmp(file.data, rzip_magic, sizeof rzip_magic))
        inner = unrzip(file);
    data = inner;
    if (inner.size >= 8 && !memcmp(inner.data, "RASTATE", 7))
        data = rastate_core_data(inner);
    printf("core data: %zu bytes (the core saves %zu)\n", data.size, core.serialize_size());
    if (!core.unserialize(data.data, data.size))
        die(EXIT_REFUSED, "the core refused the state in %s", path);
    printf("loaded %s\n", path);
    if (inner.data != file.data)
        free(inner.data);
    free(file.data);
}

static struct buffer serialize_now(void)
{
    struct buffer b;
    b.size = core.serialize_size();
    if (b.size == 0)
        die(EXIT_USAGE, "the core cannot save a state");
    b.data = xmalloc(b.size);
    memset(b.data, 0, b.size);
    if (!core.serialize(b.data, b.size))
        die(EXIT_USAGE, "retro_serialize failed");
    return b;
}

static void save_retroarch(const char *path, struct buffer state)
{
    /* RASTATE: header, "MEM " block padded to 8, "END " block. */
    size_t padded = state.size + (8 - state.size % 8) % 8;
    size_t raw_size = 8 + 8 + padded + 8;
    unsigned char *raw, *out;
    size_t out_size = RZIP_HEADER_SIZE, chunks = 0;
    if (state.size > UINT32_MAX)
        die(EXIT_USAGE, "the state is too large for a RASTATE block");
    raw = xmalloc(raw_size);
    memset(raw, 0, raw_size);
    memcpy(raw, "RASTATE\1MEM ", 12);
    put_le32(raw + 12, (uint32_t)state.size);
    memcpy(raw + 16, state.data, state.size);
    memcpy(raw + 16 + padded, "END ", 4);

    /* RZIP: each chunk of the RASTATE bytes is its own zlib stream. */
    out = xmalloc(RZIP_HEADER_SIZE + (raw_size / RZIP_CHUNK_SIZE + 1) * (4 + compressBound(RZIP_CHUNK_SIZE)));
    memcpy(out, rzip_magic, sizeof rzip_magic);
    put_le32(out + 8, RZIP_CHUNK_SIZE);
    put_le32(out + 12, (uint32_t)raw_size);
    put_le32(out + 16, (uint32_t)((uint64_t)raw_size >> 32));
    for (size_t done = 0; done < raw_size; done += RZIP_CHUNK_SIZE, chunks++) {
        uLong take = raw_size - done < RZIP_CHUNK_SIZE ? (uLong)(raw_size - done) : RZIP_CHUNK_SIZE;
        uLongf packed = compressBound(RZIP_CHUNK_SIZE);
        if (compress2(out + out_size + 4, &packed, raw + done, take, RZIP_LEVEL) != Z_OK)
            die(EXIT_USAGE, "zlib could not compress a chunk");
        put_le32(out + out_size, (uint32_t)packed);
        out_size += 4 + packed;
    }
    write_file(path, out, out_size);
    printf("saved %s: RZIP(RASTATE(MEM %zu bytes)), %zu chunk(s), %zu bytes\n", path, state.size, chunks, out_size);
    free(out);
    free(raw);
}

/* ---- console memory ---- */

enum console { CONSOLE_SNES, CONSOLE_NES, CONSOLE_GB, CONSOLE_GBA, CONSOLE_GENESIS };
static const char *const console_names[] = { "snes", "nes", "gb", "gba", "genesis" };

/* A console memory: its addresses, the memory id a core exposes it as, and the
 * most bytes it has (more than its addresses where banks lie one after the other). */
struct region {
    enum console console;
    uint32_t first, last;
    unsigned memory;
    size_t size;
};

static const struct region regions[] = {
    { CONSOLE_SNES, 0x7E0000, 0x7FFFFF, RETRO_MEMORY_SYSTEM_RAM, 0x20000 },
    { CONSOLE_SNES, 0x700000, 0x707FFF, RETRO_MEMORY_SAVE_RAM, 0x8000 },
    { CONSOLE_NES, 0x0000, 0x07FF, RETRO_MEMORY_SYSTEM_RAM, 0x800 },
    { CONSOLE_NES, 0x6000, 0x7FFF, RETRO_MEMORY_SAVE_RAM, 0x2000 },
    /* Work RAM bank by bank: bank 0 (C000-CFFF) at 0, bank n of D000-DFFF at
     * n * 0x1000 (8 KiB on a Game Boy, 32 KiB on a colour Game Boy). Cartridge RAM
     * is SAVE_RAM, bank 0 first. */
    { CONSOLE_GB, 0xC000, 0xDFFF, RETRO_MEMORY_SYSTEM_RAM, 0x8000 },
    { CONSOLE_GB, 0xA000, 0xBFFF, RETRO_MEMORY_SAVE_RAM, 0x2000 },
    { CONSOLE_GBA, 0x02000000, 0x0203FFFF, RETRO_MEMORY_SYSTEM_RAM, 0x40000 },
    { CONSOLE_GBA, 0x0E000000, 0x0E007FFF, RETRO_MEMORY_SAVE_RAM, 0x8000 },
    { CONSOLE_GENESIS, 0xFF0000, 0xFFFFFF, RETRO_MEMORY_SYSTEM_RAM, 0x10000 },
};
#define REGION_COUNT (sizeof regions / sizeof regions[0])

static enum console console;
static bool swapped;
/* --state-memory: per region, whether it is read from the state, and where. */
static bool in_state[REGION_COUNT];
static size_t state_offset[REGION_COUNT];

static const struct region *region_of(uint32_t addr)
{
    for (size_t i = 0; i < REGION_COUNT; i++)
        if (regions[i].console == console && addr >= regions[i].first && addr <= regions[i].last)
            return &regions[i];
    return NULL;
}

/* `count` bytes of the console's memory from `addr` (in `bank` of a banked area),
 * where the core keeps them: in the memory it exposes, or, for a memory that
 * --state-memory places, in `state`, a fresh retro_serialize (freed with
 * view_done; handed back with retro_unserialize when the bytes changed). */
struct view {
    unsigned char *memory;
    size_t offset;
    struct buffer state;
};

static struct view console_bytes(unsigned bank, uint32_t addr, size_t count)
{
    const struct region *region = region_of(addr);
    struct view v = { NULL, 0, { NULL, 0 } };
    size_t size, index;
    if (!region || count - 1 > region->last - addr)
        die(EXIT_USAGE, "%s has no memory of %zu byte(s) from %X", console_names[console], count, addr);
    v.offset = addr - region->first;
    if (bank) {
        if (console != CONSOLE_GB || addr < 0xD000)
            die(EXIT_USAGE, "only the Game Boy's D000-DFFF has banks");
        v.offset = bank * 0x1000u + (addr - 0xD000);
    }
    index = (size_t)(region - regions);
    if (in_state[index]) {
        v.state = serialize_now();
        if (state_offset[index] > v.state.size || region->size > v.state.size - state_offset[index])
            die(EXIT_USAGE, "the core's state has %zu bytes: no %zu bytes of memory from offset %zX", v.state.size,
                region->size, state_offset[index]);
        v.memory = v.state.data + state_offset[index];
        size = region->size;
    } else {
        v.memory = core.get_memory_data(region->memory);
        size = core.get_memory_size(region->memory);
        if (!v.memory || size == 0)
            die(EXIT_USAGE, "the core exposes no memory for %X (give --state-memory)", addr);
    }
    if (swapped && size % 2)
        die(EXIT_USAGE, "a memory of %zu bytes cannot be kept in swapped words", size);
    if (v.offset > size || count > size - v.offset)
        die(EXIT_USAGE, "the core has %zu bytes there, %X%s is beyond them", size, addr,
            bank ? " in that bank" : "");
    return v;
}

/* The byte `i` of a view (below the count it was made for). */
static unsigned char *view_byte(const struct view *v, size_t i)
{
    return v->memory + (swapped ? (v->offset + i) ^ 1u : v->offset + i);
}

static void view_done(struct view *v)
{
    free(v->state.data);
}

static bool parse_hex(const char *text, size_t max_digits, uint32_t *value)
{
    char *end;
    unsigned long v;
    size_t digits = strspn(text, "0123456789abcdefABCDEF");
    if (digits == 0 || digits > max_digits || text[digits] != '\0')
        return false;
    errno = 0;
    v = strtoul(text, &end, 16);
    *value = (uint32_t)v;
    return errno == 0 && *end == '\0';
}

/* "[N:]ADDR=VV[,VV...]" of the command `command` (N: a Game Boy work RAM bank):
 * the bank (0 for none), the address and the bytes (freed by the caller). */
static unsigned char *parse_bytes(const char *command, const char *text, uint32_t *bank, uint32_t *addr,
                                  size_t *count)
{
    char *copy = xmalloc(strlen(text) + 1), *equals, *address, *colon, *token, *save = NULL;
    unsigned char *bytes;
    uint32_t value;
    strcpy(copy, text);
    *bank = 0;
    *count = 0;
    equals = strchr(copy, '=');
    if (!equals)
        die(EXIT_USAGE, "%s %s: write ADDR=VV[,VV...]", command, text);
    *equals = '\0';
    address = copy;
    colon = strchr(address, ':');
    if (colon) {
        *colon = '\0';
        if (!parse_hex(address, 1, bank) || *bank == 0)
            die(EXIT_USAGE, "%s %s: bank %s is not 1-F", command, text, address);
        address = colon + 1;
    }
    if (!parse_hex(address, 8, addr))
        die(EXIT_USAGE, "%s %s: %s is not a hex address", command, text, address);
    bytes = xmalloc(strlen(equals + 1) / 2 + 1);
    for (token = strtok_r(equals + 1, ",", &save); token; token = strtok_r(NULL, ",", &save)) {
        if (!parse_hex(token, 2, &value))
            die(EXIT_USAGE, "%s %s: %s is not a hex byte", command, text, token);
        bytes[(*count)++] = (unsigned char)value;
    }
    if (*count == 0)
        die(EXIT_USAGE, "%s %s: no bytes given", command, text);
    free(copy);
    return bytes;
}

/* expect [N:]ADDR=VV[,VV...]; returns whether the bytes are the ones given. */
static bool expect(const char *text)
{
    uint32_t bank, addr;
    size_t count;
    unsigned char *want = parse_bytes("expect", text, &bank, &addr, &count);
    struct view found = console_bytes(bank, addr, count);
    bool same = true;
    printf("expect %s: found", text);
    for (size_t i = 0; i < count; i++) {
        printf(" %02X", *view_byte(&found, i));
        same = same && *view_byte(&found, i) == want[i];
    }
    printf(same ? ": ok\n" : ": DIFFERS\n");
    view_done(&found);
    free(want);
    return same;
}

/* poke [N:]ADDR=VV[,VV...]: writes the bytes into the console's memory. */
static void poke(const char *text)
{
    uint32_t bank, addr;
    size_t count;
    unsigned char *bytes = parse_bytes("poke", text, &bank, &addr, &count);
    struct view target = console_bytes(bank, addr, count);
    for (size_t i = 0; i < count; i++)
        *view_byte(&target, i) = bytes[i];
    if (target.state.data && !core.unserialize(target.state.data, target.state.size))
        die(EXIT_REFUSED, "poke %s: the core refused its own state with the bytes changed", text);
    printf("poke %s\n", text);
    view_done(&target);
    free(bytes);
}

/* save-ram FILE: the core's battery save, as a frontend writes its .srm file. */
static void save_ram(const char *path)
{
    unsigned char *data = core.get_memory_data(RETRO_MEMORY_SAVE_RAM);
    size_t size = core.get_memory_size(RETRO_MEMORY_SAVE_RAM);
    if (!data || size == 0)
        die(EXIT_USAGE, "save-ram %s: the core has no battery save for this cartridge", path);
    write_file(path, data, size);
    printf("saved SAVE_RAM to %s: %zu bytes\n", path, size);
}

/* "ADDR=FILE" of the command `command`: the address, and where the file's name starts. */
static const char *address_and_file(const char *command, const char *text, uint32_t *addr)
{
    const char *equals = strchr(text, '=');
    char address[16];
    if (!equals || (size_t)(equals - text) >= sizeof address || !equals[1])
        die(EXIT_USAGE, "%s %s: write ADDR=FILE", command, text);
    memcpy(address, text, (size_t)(equals - text));
    address[equals - text] = '\0';
    if (!parse_hex(address, 8, addr))
        die(EXIT_USAGE, "%s %s: %s is not a hex address", command, text, address);
    return equals + 1;
}

/* save-memory ADDR=FILE */
static void save_memory(const char *text)
{
    uint32_t addr;
    const char *path = address_and_file("save-memory", text, &addr);
    const struct region *region = region_of(addr);
    size_t count;
    struct view found;
    if (!region)
        die(EXIT_USAGE, "save-memory %s: %s has no memory at %X", text, console_names[console], addr);
    count = (size_t)(region->last - addr) + 1;
    found = console_bytes(0, addr, count);
    unsigned char *bytes = xmalloc(count);
    for (size_t i = 0; i < count; i++)
        bytes[i] = *view_byte(&found, i);
    write_file(path, bytes, count);
    printf("saved %zu bytes from %X to %s\n", count, addr, path);
    free(bytes);
    view_done(&found);
}

/* expect-file ADDR=FILE: returns whether the memory from ADDR holds FILE's bytes. */
static bool expect_file(const char *text)
{
    uint32_t addr;
    struct buffer want;
    struct view found;
    size_t differs;
    want = read_file(address_and_file("expect-file", text, &addr));
    if (want.size == 0)
        die(EXIT_USAGE, "expect-file %s: the file is empty", text);
    found = console_bytes(0, addr, want.size);
    differs = want.size;
    for (size_t i = 0; i < want.size && differs == want.size; i++)
        if (*view_byte(&found, i) != want.data[i])
            differs = i;
    if (differs == want.size)
        printf("expect-file %s: %zu bytes: ok\n", text, want.size);
    else
        printf("expect-file %s: DIFFERS at %X: found %02X, the file holds %02X\n", text, addr + (uint32_t)differs,
               *view_byte(&found, differs), want.data[differs]);
    view_done(&found);
    free(want.data);
    return differs == want.size;
}

/* ---- main ---- */

/* Read by LeakSanitizer when the host is built with it: memory that a core never
 * frees (Nestopia keeps some until the process ends) is the core's; the host's own
 * leaks are still reported. The core stays loaded to the end for the same reason. */
const char *__lsan_default_suppressions(void);
const char *__lsan_default_suppressions(void)
{
    return "leak:_libretro.so\n";
}

static bool console_from_name(const char *name, enum console *out)
{
    for (size_t i = 0; i < sizeof console_names / sizeof console_names[0]; i++)
        if (!strcmp(name, console_names[i])) {
            *out = (enum console)i;
            return true;
        }
    return false;
}

static bool console_from_rom(const char *rom, enum console *out)
{
    static const struct {
        const char *extension;
        enum console console;
    } extensions[] = {
        { ".sfc", CONSOLE_SNES }, { ".smc", CONSOLE_SNES }, { ".nes", CONSOLE_NES },
        { ".gb", CONSOLE_GB },    { ".gbc", CONSOLE_GB },   { ".gba", CONSOLE_GBA },
        { ".md", CONSOLE_GENESIS }, { ".gen", CONSOLE_GENESIS }, { ".bin", CONSOLE_GENESIS },
    };
    const char *dot = strrchr(rom, '.');
    if (!dot || strchr(dot, '/'))
        return false;
    for (size_t i = 0; i < sizeof extensions / sizeof extensions[0]; i++)
        if (!strcasecmp(dot, extensions[i].extension)) {
            *out = extensions[i].console;
            return true;
        }
    return false;
}

/* --state-memory ADDR=OFFSET: the memory that holds ADDR is read from the state. */
static void place_in_state(const char *text)
{
    const char *equals = strchr(text, '=');
    char address[16];
    uint32_t addr, offset;
    const struct region *region;
    if (!equals || (size_t)(equals - text) >= sizeof address)
        die(EXIT_USAGE, "--state-memory %s: write ADDR=OFFSET", text);
    memcpy(address, text, (size_t)(equals - text));
    address[equals - text] = '\0';
    if (!parse_hex(address, 8, &addr) || !parse_hex(equals + 1, 8, &offset))
        die(EXIT_USAGE, "--state-memory %s: ADDR and OFFSET are hex numbers", text);
    region = region_of(addr);
    if (!region)
        die(EXIT_USAGE, "--state-memory %s: %s has no memory at %X", text, console_names[console], addr);
    if (in_state[region - regions])
        die(EXIT_USAGE, "--state-memory %s: that memory is placed already", text);
    in_state[region - regions] = true;
    state_offset[region - regions] = offset;
}

static void usage(void)
{
    fprintf(stderr,
            "usage: %s [--console snes|nes|gb|gba|genesis] [--swapped] [--state-memory ADDR=OFFSET]...\n"
            "          [--option KEY=VALUE]... CORE.so ROM COMMAND...\n"
            "commands: run N | save FILE | save-retroarch FILE | load FILE | cheat CODE |\n"
            "          expect [N:]ADDR=VV[,VV...] | poke [N:]ADDR=VV[,VV...] | save-ram FILE |\n"
            "          save-memory ADDR=FILE | expect-file ADDR=FILE\n",
            program);
    exit(EXIT_USAGE);
}

int main(int argc, char **argv)
{
    int arg = 1, status = 0;
    bool console_given = false;
    const char *state_memories[REGION_COUNT];
    size_t state_memory_count = 0;
    unsigned cheats = 0;
    struct retro_system_info info;
    struct retro_game_info game;
    struct buffer rom;

    /* Lines in order with the core's and the error messages, also through a pipe. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    for (; arg < argc && !strncmp(argv[arg], "--", 2); arg++) {
        if (!strcmp(argv[arg], "--swapped")) {
            swapped = true;
            continue;
        }
        if (arg + 1 >= argc)
            usage();
        if (!strcmp(argv[arg], "--console")) {
            if (!console_from_name(argv[arg + 1], &console))
                usage();
            console_given = true;
        } else if (!strcmp(argv[arg], "--option")) {
            if (given_count == MAX_OPTIONS || !strchr(argv[arg + 1], '='))
                usage();
            given_options[given_count++] = argv[arg + 1];
        } else if (!strcmp(argv[arg], "--state-memory")) {
            if (state_memory_count == sizeof state_memories / sizeof state_memories[0])
                usage();
            state_memories[state_memory_count++] = argv[arg + 1];
        } else {
            usage();
        }
        arg++;
    }
    if (argc - arg < 2)
        usage();
    if (!console_given && !console_from_rom(argv[arg + 1], &console))
        die(EXIT_USAGE, "cannot tell the console from %s: give --console", argv[arg + 1]);
    for (size_t i = 0; i < state_memory_count; i++)
        place_in_state(state_memories[i]);

    /* Check the commands before starting the core. */
    for (int i = arg + 2; i < argc; i += 2) {
        static const char *const commands[] = { "run", "save", "save-retroarch", "load", "cheat", "expect",
                                                "poke", "save-ram", "save-memory", "expect-file" };
        bool known = false;
        for (size_t c = 0; c < sizeof commands / sizeof commands[0]; c++)
            known = known || !strcmp(argv[i], commands[c]);
        if (!known || i + 1 >= argc)
            usage();
    }

    open_core(argv[arg]);
    memset(&info, 0, sizeof info);
    core.get_system_info(&info);
    core.set_environment(environment);
    core.init();
    core.set_video_refresh(video_refresh);
    core.set_audio_sample(audio_sample);
    core.set_audio_sample_batch(audio_sample_batch);
    core.set_input_poll(input_poll);
    core.set_input_state(input_state);
    printf("core: %s %s, console %s\n", info.library_name ? info.library_name : "?",
           info.library_version ? info.library_version : "?", console_names[console]);

    rom = read_file(argv[arg + 1]);
    game.path = argv[arg + 1];
    game.data = rom.data;
    game.size = rom.size;
    game.meta = NULL;
    if (!core.load_game(&game))
        die(EXIT_USAGE, "the core did not load %s", argv[arg + 1]);
    for (size_t i = 0; i < given_count; i++)
        if (!given_listed[i])
            die(EXIT_USAGE, "--option %s: the core has no such option", given_options[i]);

    for (int i = arg + 2; i < argc; i += 2) {
        const char *command = argv[i], *value = argv[i + 1];
        if (!strcmp(command, "run")) {
            unsigned long frames;
            errno = 0;
            frames = strtoul(value, NULL, 10);
            if (!*value || strspn(value, "0123456789") != strlen(value) || errno || frames > 1000000)
                die(EXIT_USAGE, "run %s: give a number of frames up to 1000000", value);
            for (unsigned long f = 0; f < frames; f++)
                core.run();
            printf("ran %lu frame(s)\n", frames);
        } else if (!strcmp(command, "save") || !strcmp(command, "save-retroarch")) {
            struct buffer state = serialize_now();
            if (!strcmp(command, "save")) {
                write_file(value, state.data, state.size);
                printf("saved %s: %zu bytes\n", value, state.size);
            } else {
                save_retroarch(value, state);
            }
            free(state.data);
        } else if (!strcmp(command, "load")) {
            load_state(value);
        } else if (!strcmp(command, "cheat")) {
            core.cheat_set(cheats, true, value);
            printf("cheat %u: %s\n", cheats++, value);
        } else if (!strcmp(command, "poke")) {
            poke(value);
        } else if (!strcmp(command, "save-ram")) {
            save_ram(value);
        } else if (!strcmp(command, "save-memory")) {
            save_memory(value);
        } else if (!strcmp(command, "expect-file")) {
            if (!expect_file(value))
                status = EXIT_DIFFERS;
        } else if (!expect(value)) {
            status = EXIT_DIFFERS;
        }
    }

    core.unload_game();
    core.deinit();
    free_options();
    free(rom.data);
    return status;
}

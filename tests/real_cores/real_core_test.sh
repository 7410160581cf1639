#!/bin/sh
# One real-core test: runs our test cartridges in a libretro core through
# varnolith-retro-host and checks the console's memory.
#
#   real_core_test.sh TEST HOST CORE_DIR ROM_DIR SOURCE_DIR WORK_DIR CMAKE
#
# TEST is a name below; ROM_DIR holds the cartridges assembled at build time,
# SOURCE_DIR is tests/real_cores (the prebuilt cartridges and the fixtures). Exits 77
# (skipped) when a core or cartridge is missing, or 1 when VARNOLITH_REQUIRE_REAL_CORES=1.
#
# What every cartridge does: it writes a known pattern into RAM, then copies one byte
# to the next every frame (SNES 7E0100 -> 7E0200, NES 0400 -> 0401 and 6000 -> 6001,
# Game Boy C000 -> C001 and D000 -> D001, GBA 02000000 -> 02000001 without pause).
# The copy shows what the CPU itself read.
set -u
test=$1 HOST=$2 CORE_DIR=$3 ROM_DIR=$4 SRC=$5 WORK=$6 CMAKE=$7

fail() {
    echo "FAILED: $*"
    exit 1
}

missing() {
    if [ "${VARNOLITH_REQUIRE_REAL_CORES:-}" = 1 ]; then
        fail "$* (required: VARNOLITH_REQUIRE_REAL_CORES=1)"
    fi
    echo "SKIPPED: $*"
    exit 77
}

# use CORE PACKAGE ROM [HOST_OPTION...]: the core, the cartridge and the host's
# options of the next host calls.
use() {
    CORE=$CORE_DIR/$1_libretro.so ROM=$3
    shift 3
    OPTIONS=$*
    [ -f "$CORE" ] || missing "no $CORE: install the Debian package $2"
    [ -f "$ROM" ] || missing "no cartridge $ROM: cc65 (ca65, ld65) was not found when the build was configured"
}

# host COMMAND...: runs the host on the current core and cartridge; fails the test
# unless it exits 0.
host() {
    host_exits 0 "$@"
}

# host_exits STATUS COMMAND...: the same, expecting exit status STATUS.
host_exits() {
    want=$1
    shift
    echo "\$ varnolith-retro-host $OPTIONS${OPTIONS:+ }${CORE##*/} ${ROM##*/} $*"
    # shellcheck disable=SC2086 # the options are words
    "$HOST" $OPTIONS "$CORE" "$ROM" "$@"
    status=$?
    [ "$status" -eq "$want" ] || fail "the host exited with $status, not $want"
}

# expects BYTES...: "expect BYTES" for each argument.
expects() {
    for bytes in "$@"; do
        printf ' expect %s' "$bytes"
    done
}

# joined COUNT CODE LAST SEPARATOR: COUNT times CODE, then LAST, joined by SEPARATOR.
joined() {
    i=0 text=
    while [ "$i" -lt "$1" ]; do
        text=$text$2$4
        i=$((i + 1))
    done
    printf '%s%s' "$text" "$3"
}

# smoke PATTERN...: run the cartridge, save its state raw, as RetroArch writes it and
# gzipped (as snes9x writes its .000 files), then load each into a fresh core: the
# pattern is there before any frame runs (and is not in a fresh core before the load).
smoke() {
    host run 60 $(expects "$@") save state.bin save-retroarch state.retroarch
    printf 'file(ARCHIVE_CREATE OUTPUT "state.bin.gz" PATHS "state.bin" FORMAT raw COMPRESSION GZip)\n' > gzip.cmake
    "$CMAKE" -P gzip.cmake || fail "cmake could not gzip state.bin"
    host_exits 1 $(expects "$@")
    for state in state.bin state.bin.gz state.retroarch; do
        host load "$state" $(expects "$@") run 2 $(expects "$@")
    done
}

rm -rf "$WORK"
mkdir -p "$WORK" && cd "$WORK" || fail "cannot use $WORK"

case $test in
snes_smoke)
    use bsnes_mercury_balanced libretro-bsnes-mercury-balanced "$ROM_DIR/wrampat.sfc"
    smoke 7E0100=11,57,52,41,4D,50,41,54 7E2C53=22 7F0053=33 7FFFFF=44 7E0200=11
    ;;
nes_smoke)
    use nestopia libretro-nestopia "$ROM_DIR/test.nes"
    smoke 0000=56,41,52,4E,4F,4C,49,54,48,2D,4E,45,53,2D,52,4D 0300=A5,A4,A7,A6 0400=42,42 6000=37,37
    ;;
gb_smoke)
    use gambatte libretro-gambatte "$SRC/roms/gb/test.gb"
    smoke C000=42,42 C100=5A,5B,58,59 A000=29,29 D000=B1,B1
    ;;
gbc_smoke)
    # Bank 2 of D000 holds B2; the loop runs with bank 1 selected, so it is not copied.
    use gambatte libretro-gambatte "$SRC/roms/gb/testc.gbc"
    smoke C000=42,42 C100=5A,5B,58,59 A000=29,29 D000=B1,B1 2:D000=B2,00
    ;;
gba_smoke)
    # libretro-mgba 0.10.1 exposes no work RAM: its state holds EWRAM at 0x21000.
    use mgba libretro-mgba "$SRC/roms/gba/test.gba" --state-memory 02000000=21000
    smoke 02000000=42,42 02000100=A5,A4,A7,A6
    ;;
snes_retroarch_file)
    # A state that RetroArch 1.14.0 (Debian 1.14.0+dfsg-1) itself wrote with this core
    # and cartridge, compression on, loaded and saved again at once: the host's
    # RZIP + RASTATE writer gives back the same bytes.
    use bsnes_mercury_balanced libretro-bsnes-mercury-balanced "$ROM_DIR/wrampat.sfc"
    fixture=$SRC/fixtures/retroarch-1.14-bsnes-mercury-balanced.state
    host load "$fixture" expect 7E0100=11,57,52,41,4D,50,41,54 save-retroarch again.state
    "$CMAKE" -E compare_files "$fixture" again.state || fail "the host's RetroArch file differs from RetroArch's"
    echo "again.state is byte for byte the file RetroArch wrote"
    ;;
host_checks)
    # The host's own failures: a byte that differs, damaged layers, a state the core
    # refuses, an address the console does not have. A poked byte is what the
    # cartridge reads next.
    use nestopia libretro-nestopia "$ROM_DIR/test.nes"
    host run 10 save state.bin save-retroarch state.retroarch poke 0400=77 run 1 expect 0400=77,77
    host_exits 1 run 1 expect 0400=42,43
    # A difference is not forgotten when a later expect matches.
    host_exits 1 run 1 expect 0400=43 expect 0400=42
    size=$(wc -c < state.retroarch)
    dd if=state.retroarch of=short.retroarch bs=1 count=$((size - 1)) 2>/dev/null
    host_exits 3 load short.retroarch
    { cat state.retroarch; printf x; } > long.retroarch
    host_exits 3 load long.retroarch
    dd if=state.bin of=short.bin bs=1 count=100 2>/dev/null
    host_exits 4 load short.bin
    host_exits 2 expect 0800=00
    host_exits 2 expect 07FF=00,00
    host_exits 2 expect 0400=142
    host_exits 2 poke 0800=00
    host_exits 2 run 1 frobnicate 1
    # Options that cannot be followed: a memory the console does not have, one memory
    # placed twice, an option the core does not have.
    for options in "--state-memory 0800=0" "--state-memory 0000=0 --state-memory 0400=10" \
        "--option no_such_option=1"; do
        # shellcheck disable=SC2086 # the options are words
        use nestopia libretro-nestopia "$ROM_DIR/test.nes" $options
        host_exits 2 run 1
    done
    ;;
cheat_forms_snes)
    # bsnes-mercury replaces what the CPU reads: the copy shows the code's value while
    # work RAM keeps the cartridge's. Codes are "7E0100" + "5A", several joined by "+".
    use bsnes_mercury_balanced libretro-bsnes-mercury-balanced "$ROM_DIR/wrampat.sfc"
    host run 10 cheat 7E01005A run 2 expect 7E0200=5A expect 7E0100=11
    host run 10 cheat 7E01005A+7E2C53A5 run 2 expect 7E0200=5A expect 7E2C53=22
    host run 10 cheat 7E2C53A5+7E01005A run 2 expect 7E0200=5A
    # A state saved with a code on holds the cartridge's bytes, not the code's.
    host run 10 cheat 7E01005A run 2 save cheating.bin
    host load cheating.bin run 2 expect 7E0100=11 expect 7E0200=11
    # The core copies a code into a 256-byte buffer: 255 characters work (here 27
    # codes, then the last one after four spaces, which the core skips), and 28 whole
    # codes (251 characters) are the most that fit. A 256-character code aborts the
    # Debian build of the core (glibc's buffer overflow check).
    code=$(joined 27 7E2C53A5 "    7E01005A" +)
    [ ${#code} -eq 255 ] || fail "the long code has ${#code} characters"
    host run 10 cheat "$code" run 2 expect 7E0200=5A
    code=$(joined 27 7E2C53A5 7E01005A +)
    host run 10 cheat "$code" run 2 expect 7E0200=5A
    ;;
cheat_forms_nes)
    # Nestopia's "AAAA:VV": work RAM ($0000-$07FF) is written once a frame; for the
    # cartridge RAM at $6000 the core replaces what the CPU reads.
    use nestopia libretro-nestopia "$ROM_DIR/test.nes"
    host run 10 save before.bin cheat 0400:77 run 2 expect 0400=77,77 \
        load before.bin expect 0400=42,42 run 2 expect 0400=77,77
    host run 10 cheat 6000:66 run 2 expect 6000=37,66
    host run 10 cheat 0300:11+0400:77 run 2 expect 0300=11 expect 0400=77,77
    host run 10 cheat 0300:11 cheat 0400:77 run 2 expect 0300=11 expect 0400=77,77
    # The core copies a code into a 256-byte buffer: 31 codes joined by "+" are 255
    # characters and work; a 256-character code aborts the Debian build of the core.
    code=$(joined 31 0300:11 0400:77 +)
    [ ${#code} -eq 255 ] || fail "the long code has ${#code} characters"
    host run 10 cheat "$code" run 2 expect 0300=11 expect 0400=77,77
    ;;
cheat_forms_gb)
    # Gambatte's GameShark "01VVLLHH" (value, then the address low byte first) writes
    # RAM in the vertical-blank interrupt, as the real device does: a game that runs
    # with that interrupt off never gets the codes. The *-vblank cartridges enable it.
    use gambatte libretro-gambatte "$SRC/roms/gb/test.gb"
    host run 10 cheat 017700C0 run 2 expect C000=42,42
    for rom in test-vblank.gb testc-vblank.gbc; do
        use gambatte libretro-gambatte "$SRC/roms/gb/$rom"
        host run 10 save before.bin cheat 017700C0 run 2 expect C000=77,77 \
            load before.bin expect C000=42,42 run 2 expect C000=77,77
        host run 10 cheat 014400D0 run 2 expect D000=44,44
        # libretro-gambatte 0.5.0 takes several codes joined by ";" only: with "+" it
        # keeps the first code, and each retro_cheat_set replaces the codes before it.
        host run 10 cheat "0111FFC1;017700C0" run 2 expect C1FF=11 expect C000=77,77
        host run 10 cheat 017700C0+0111FFC1 run 2 expect C1FF=A5 expect C000=77,77
        host run 10 cheat 0111FFC1 cheat 017700C0 run 2 expect C1FF=A5 expect C000=77,77
        # No length limit: 2000 codes (18008 characters).
        code=$(joined 2000 0111FFC1 017700C0 ";")
        host run 10 cheat "$code" run 2 expect C1FF=11 expect C000=77,77
    done
    # Colour Game Boy: a D000 code writes the bank the game has selected (bank 1 here);
    # bank 2 keeps its byte. The bank-selecting form 9n (91 = bank 1) does nothing.
    host run 10 cheat 014400D0 run 2 expect D000=44,44 expect 2:D000=B2,00
    host run 10 cheat 914400D0 run 2 expect D000=B1,B1 expect 2:D000=B2,00
    ;;
cheat_forms_gba)
    # mGBA reads Code Breaker "3AAAAAAA 00VV" as an 8-bit write and writes RAM once a
    # frame; several codes are joined by "+". The neighbours of 02000102 keep their
    # bytes, so the write is 8 bits wide.
    use mgba libretro-mgba "$SRC/roms/gba/test.gba" --state-memory 02000000=21000
    host run 10 save before.bin cheat "32000000 0077" run 2 expect 02000000=77,77 \
        load before.bin expect 02000000=42,42 run 2 expect 02000000=77,77
    host run 10 cheat "32000000 0077+32000102 0066" run 2 expect 02000000=77,77 expect 02000100=A5,A4,66,A6
    host run 10 cheat "32000102 0066" cheat "32000000 0077" run 2 expect 02000000=77,77 expect 02000100=A5,A4,66,A6
    # No length limit: 2000 codes (28013 characters).
    code=$(joined 2000 "32000102 0066" "32000000 0077" +)
    host run 10 cheat "$code" run 2 expect 02000000=77,77 expect 02000100=A5,A4,66,A6
    ;;
*)
    fail "no test $test"
    ;;
esac
echo "PASSED: $test"

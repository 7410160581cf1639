# The program's command line, run as a user would, without a display:
#   cmake -DPROGRAM=path/to/varnolith -DVERSION=9.0 -P command_line.cmake

function(run expected_result expected_output expected_error)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                ${PROGRAM} ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error TIMEOUT 60)
    if(NOT result STREQUAL expected_result)
        message(SEND_ERROR "varnolith ${ARGN}: exit code ${result}, expected ${expected_result}\n${output}${error}")
    endif()
    if(NOT output MATCHES "${expected_output}")
        message(SEND_ERROR "varnolith ${ARGN}: printed\n${output}\nexpected ${expected_output}")
    endif()
    if(NOT error MATCHES "${expected_error}")
        message(SEND_ERROR "varnolith ${ARGN}: told\n${error}\nexpected ${expected_error}")
    endif()
    set(told "${error}" PARENT_SCOPE)
endfunction()

# Fails with `why` unless the 8 KiB at `offset` of the state `path` are the battery
# save changed.srm holds (`changed`, in hexadecimal).
function(expect_battery_save path offset why)
    file(READ "${path}" found OFFSET ${offset} LIMIT 8192 HEX)
    if(NOT found STREQUAL changed)
        message(SEND_ERROR "${why}")
    endif()
endfunction()

string(REPLACE "." "\\." version "${VERSION}")
run(0 "^Varnolith ${version}\n$" "^$" --version)
run(0 "^Varnolith ${version}\n$" "^$" -v)
run(0 "Usage: .*varnolith \\[options\\].*--version" "^$" --help)
run(1 "^$" "Unknown option 'no-such-option'" --no-such-option)
# Without a display: one line on standard error and an error code, not an abort.
run(1 "^$" "^varnolith: cannot open a display[^\n]*\n$")

# Cheat export, also without a display: a game's file on standard output, one
# file per game into a folder, one line and an error code for what cannot be done.
run(0 "^# Chrono Trigger \\(Super Nintendo\\): .*cheat([0-9]+)_desc = \"Max Cats\"\ncheat[0-9]+_code = \"7F0053FF\"\ncheat[0-9]+_enable = false\n" "^$"
    --export-cheats ct)
run(0 "^# MegaMan 2 \\(Nintendo\\): .*\ncheat0_desc = \"All Weapons\"\ncheat0_code = \"009A:FF\"\n" "^$" --export-cheats mm2)
# A game with nothing to export gets no file, and says why.
run(1 "^$" "^varnolith: kss \\(Kirby's Super Star\\) has nothing to export: [^\n]*\"Max Score\": it writes at position 274603, outside the work RAM;[^\n]*\n$"
    --export-cheats kss)
run(1 "^$" "^varnolith: son13 \\(Sonic 1-3\\) has nothing to export: no cheat form is proven for the Genesis cores yet\n$"
    --export-cheats son13)
set(folder "${CMAKE_CURRENT_BINARY_DIR}/command-line-cheats")
file(REMOVE_RECURSE "${folder}")
# Every game with cheats is written and named; the others are named as skipped,
# with the reason, and do not make the export fail.
run(0 "Chrono Trigger\\.cht\n.*MegaMan 2 \\(Nintendo\\)\\.cht\n.*MegaMan 2 \\(GameBoy\\)\\.cht\n.*Rockman EXE\\.cht\n"
    "varnolith: skipped kss \\(Kirby's Super Star\\): none of its options can be a cheat.*varnolith: skipped son13 \\(Sonic 1-3\\): no cheat form"
    --export-cheats all "${folder}")
if(NOT told MATCHES "^(varnolith: skipped [^\n]*\n)+$")
    message(SEND_ERROR "--export-cheats all told more than what it skipped:\n${told}")
endif()
file(GLOB written "${folder}/*.cht")
list(LENGTH written count)
if(NOT count EQUAL 56)
    message(SEND_ERROR "--export-cheats all wrote ${count} files, expected one for each of the 56 editors with cheats")
endif()
foreach(path ${written})
    file(READ "${path}" text)
    if(NOT text MATCHES "\ncheats = [1-9]")
        message(SEND_ERROR "${path} holds no cheat")
    endif()
endforeach()
run(1 "^$" "^varnolith: cannot make the folder [^\n]*; nothing was exported\n$"
    --export-cheats all "${folder}/Chrono Trigger.cht/inside")
# Standard output that cannot be written is a failure, not a success.
foreach(arguments "ct" "all;${folder}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                ${PROGRAM} --export-cheats ${arguments}
        RESULT_VARIABLE result OUTPUT_FILE /dev/full ERROR_VARIABLE error TIMEOUT 60)
    if(NOT result STREQUAL 1 OR NOT error MATCHES "varnolith: cannot write to standard output\n$")
        message(SEND_ERROR "varnolith --export-cheats ${arguments} >/dev/full: exit code ${result}\n${error}")
    endif()
endforeach()
file(REMOVE_RECURSE "${folder}")
run(1 "^$" "^varnolith: no editor has the key \"nosuch\"[^\n]*\n$" --export-cheats nosuch)

# The state itself, without a display.
set(fixtures "${CMAKE_CURRENT_LIST_DIR}/fixtures")
set(work "${CMAKE_CURRENT_BINARY_DIR}/command-line-states")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

# --info names the format, layers, console and memories of every state fixture.
file(GLOB states "${fixtures}/snes/*" "${fixtures}/other/*" "${fixtures}/more/*" "${fixtures}/genesis/*"
    "${fixtures}/compare/*")
list(FILTER states EXCLUDE REGEX "\\.md$")
if(NOT states)
    message(SEND_ERROR "no state fixture found in ${fixtures}")
endif()
set(memories "Console: [^\n]+\n(Title: [^\n]+\n)?(Game file: [^\n]+\n)?(ROM checksum: [^\n]+\n)?Work RAM: [0-9]+ bytes[^\n]*\nCartridge RAM: [^\n]+\n$")
foreach(state ${states})
    get_filename_component(name "${state}" NAME)
    if(name MATCHES "^snes9x2005|-(sms|gg|32x)\\.")
        # Refused: the other consoles of the Genesis cores, and snes9x2005.
        run(0 "^File: [^\n]*\nFormat: ([^\n]+ / )?[^\n]+ state\nRefused: [^\n]+\n$" "^$" --info "${state}")
    elseif(name MATCHES "\\.gst$")
        run(0 "^File: [^\n]*\nFormat: Genecyst state \\(an old emulator's file\\)\n${memories}" "^$" --info "${state}")
    else()
        run(0 "^File: [^\n]*\nFormat: [^\n]+ state[^\n]*\nLayers: [^\n]+\n(Version: [^\n]+\n)?${memories}" "^$"
            --info "${state}")
    endif()
endforeach()
run(0 "^File: [^\n]*\nFormat: snes9x state in a RetroArch file, compressed\nLayers: RZIP / RASTATE\nVersion: freeze version 14\nConsole: Super Nintendo\nWork RAM: 131072 bytes \\(128 KiB\\)\nCartridge RAM: 524288 bytes \\(512 KiB\\), a save buffer[^\n]*\n\nFile: [^\n]*\nFormat: mGBA state\nLayers: none\nVersion: state version 3\nConsole: Game Boy\nTitle: VARNOLITH-GB\nROM checksum: CRC-32 60130FB1\nWork RAM: 8192 bytes \\(8 KiB\\)\nCartridge RAM: 131072 bytes \\(128 KiB\\), a save buffer[^\n]*\n$"
    "^$" --info "${fixtures}/snes/snes9x-retroarch.state" "${fixtures}/more/mgba-gb.state")
run(1 "^File: [^\n]*\n$" "^varnolith: cannot read [^\n]*no-such.state: " --info "${work}/no-such.state")

# The battery save out (the field "sram" of the Gambatte state, 8 KiB at 0x72D),
# and a changed one in again; a battery save of another size is refused.
configure_file("${fixtures}/other/gambatte-libretro-dmg.state" "${work}/game.state" COPYONLY)
run(0 "^[^\n]*game.srm: the battery save of [^\n]*game.state, 8192 bytes \\(8 KiB\\); a cartridge's clock \\(MBC3\\) is not in it, as [^\n]*\n$" "^$"
    --export-sram "${work}/game.state" "${work}/game.srm")
file(READ "${work}/game.state" expected OFFSET 1837 LIMIT 8192 HEX)
file(READ "${work}/game.srm" written HEX)
if(NOT written STREQUAL expected)
    message(SEND_ERROR "--export-sram wrote other bytes than the state's cartridge RAM")
endif()
string(REPEAT "Z" 8192 zs) # 5A
file(WRITE "${work}/changed.srm" "${zs}")
string(REPEAT "5a" 8192 changed)
string(REPEAT "Z" 100 short)
file(WRITE "${work}/short.srm" "${short}")
run(0 "^[^\n]*game.state: cartridge RAM: 8192 bytes \\(8 KiB\\) replaced by the battery save\n[^\n]*game.state: saved \\(backup: [^\n]+\\.bak\\)\n$"
    "^$" --import-sram "${work}/game.state" "${work}/changed.srm")
expect_battery_save("${work}/game.state" 1837 "--import-sram did not put the battery save in place of the cartridge RAM")
configure_file("${fixtures}/more/gpgx-md.state" "${work}/md.state" COPYONLY)
run(1 "^$" "^varnolith: Genesis Plus GX states hold none: the emulator keeps the battery save in its \\.srm file alone\\. Nothing was saved; the file is unchanged\\.
$"
    --import-sram "${work}/md.state" "${work}/changed.srm")
run(1 "^$" "^varnolith: the battery save is 100 bytes and the cartridge RAM of this Gambatte state 8192 bytes \\(8 KiB\\): they must be the same size\\. Nothing was saved; the file is unchanged\\.
$"
    --import-sram "${work}/game.state" "${work}/short.srm")
run(1 "^$" "^varnolith: [^\n]*gpgx-md.state: no battery save written: Genesis Plus GX states hold none: the emulator keeps the battery save in its \\.srm file alone\n$"
    --export-sram "${fixtures}/more/gpgx-md.state" "${work}/none.srm")
run(1 "^$" "^varnolith: [^\n]*mgba-gb.state: no battery save written: this mGBA state keeps the cartridge RAM in a save buffer[^\n]*\n$"
    --export-sram "${fixtures}/more/mgba-gb.state" "${work}/none.srm")
run(0 "8192 bytes \\(8 KiB\\); a cartridge's clock[^\n]*\n$" "^$" --export-sram "${fixtures}/more/mgba-gb.state" "${work}/mgba.srm" --sram-size 8192)
# A battery save with a clock after its RAM, as standalone emulators write for MBC3
# cartridges (48 bytes, or 44 in older ones): the RAM goes in, the clock is left out.
configure_file("${fixtures}/other/gambatte-libretro-dmg.state" "${work}/clock.state" COPYONLY)
file(READ "${work}/clock.state" before OFFSET 10029 LIMIT 48 HEX) # what follows the field "sram"
foreach(clock 48 44)
    string(REPEAT "${clock}" 4096 ram) # bytes 34 38 or 34 34
    string(REPEAT "C" ${clock} clock_bytes)
    file(WRITE "${work}/clock.srm" "${ram}${clock_bytes}")
    run(0 "^[^\n]*clock.state: cartridge RAM: 8192 bytes \\(8 KiB\\) replaced by the battery save\n[^\n]*clock.state: the battery save's last ${clock} bytes, a cartridge's clock after its RAM, were left out: the state keeps its own clock\n[^\n]*clock.state: saved \\(backup: [^\n]+\\)\n$"
        "^$" --import-sram "${work}/clock.state" "${work}/clock.srm")
    file(READ "${work}/clock.state" imported OFFSET 1837 LIMIT 8192 HEX)
    file(READ "${work}/clock.state" after OFFSET 10029 LIMIT 48 HEX)
    string(HEX "${ram}" expected)
    if(NOT imported STREQUAL expected OR NOT after STREQUAL before)
        message(SEND_ERROR "--import-sram of a battery save with a clock (${clock} bytes) did not put its RAM alone in place")
    endif()
endforeach()
file(WRITE "${work}/clock.srm" "${zs}ZZZZ")
run(1 "^$" "^varnolith: the battery save is 8196 bytes and the cartridge RAM of this Gambatte state 8192 bytes \\(8 KiB\\): they must be the same size\\. Nothing was saved; the file is unchanged\\.\n$"
    --import-sram "${work}/game.state" "${work}/clock.srm")

# The Super Nintendo: bsnes keeps the cartridge's RAM as it is; snes9x its save
# buffer (the block "SRA", 512 KiB at 199586), of which the player gives the size.
run(0 "^[^\n]*bsnes.srm: the battery save of [^\n]*, 8192 bytes \\(8 KiB\\)\n$" "^$"
    --export-sram "${fixtures}/snes/sram8k-bsnes115-retroarch.state" "${work}/bsnes.srm")
run(1 "^$" "^varnolith: [^\n]*snes9x-libretro.bin: no battery save written: this snes9x state keeps the cartridge RAM in a save buffer of 524288 bytes \\(512 KiB\\)[^\n]*\n$"
    --export-sram "${fixtures}/snes/snes9x-libretro.bin" "${work}/snes9x.srm")
run(1 "^$" "512 bytes is no size of a Super Nintendo cartridge's RAM that this state's save buffer of 524288 bytes \\(512 KiB\\) holds \\(2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144 or 524288 bytes\\)"
    --export-sram "${fixtures}/snes/snes9x-libretro.bin" "${work}/snes9x.srm" --sram-size 512)
run(0 "^[^\n]*snes9x.srm: the battery save of [^\n]*, 8192 bytes \\(8 KiB\\)\n$" "^$"
    --export-sram "${fixtures}/snes/snes9x-libretro.bin" "${work}/snes9x.srm" --sram-size 8192)
file(READ "${fixtures}/snes/snes9x-libretro.bin" expected OFFSET 199586 LIMIT 8192 HEX)
file(READ "${work}/snes9x.srm" written HEX)
if(NOT written STREQUAL expected)
    message(SEND_ERROR "--export-sram of a snes9x state wrote other bytes than the start of its block SRA")
endif()
configure_file("${fixtures}/snes/snes9x-libretro.bin" "${work}/snes9x.state" COPYONLY)
run(0 "^[^\n]*snes9x.state: cartridge RAM: the first 8192 bytes \\(8 KiB\\) of the save buffer of 524288 bytes \\(512 KiB\\) replaced by the battery save\n"
    "^$" --import-sram "${work}/snes9x.state" "${work}/changed.srm")
expect_battery_save("${work}/snes9x.state" 199586 "--import-sram did not put the battery save at the start of the snes9x state's block SRA")

# The Game Boy Advance: mGBA's save data is the save memory; VBA-M keeps two
# buffers and does not say which one the game uses.
run(0 "^[^\n]*mgba-gba.srm: the battery save of [^\n]*, 131072 bytes \\(128 KiB\\)\n$" "^$"
    --export-sram "${fixtures}/other/mgba-libretro-gba.state" "${work}/mgba-gba.srm")
run(1 "^$" "^varnolith: [^\n]*vbam-gba.state: no battery save written: VBA-M states of the Game Boy Advance keep both an EEPROM buffer and a flash and SRAM buffer, and do not say which one the cartridge uses\n$"
    --export-sram "${fixtures}/more/vbam-gba.state" "${work}/none.srm")
run(1 "^$" "is the state itself" --export-sram "${work}/game.state" "${work}/game.state")

# The memory of Gambatte 2016's state into the 2026 core's: the files do not name
# their game, so the player says it.
configure_file("${fixtures}/more/gambatte-2026-gb.state" "${work}/new.state" COPYONLY)
run(1 "^$" "^varnolith: [^\n]*new.state: nothing copied: Varnolith cannot tell whether both states are of the same game \\(Gambatte states do not name their game\\); if they are, add --same-game\n$"
    --copy-memory "${work}/game.state" "${work}/new.state")
run(0 "new.state: Only the memory moves[^\n]*\n[^\n]*work RAM: 8192 bytes \\(8 KiB\\) copied\n[^\n]*cartridge RAM: 8192 bytes \\(8 KiB\\) copied\n[^\n]*new.state: saved \\(backup: [^\n]+\\)\n$"
    "^$" --copy-memory "${work}/game.state" "${work}/new.state" --same-game)
expect_battery_save("${work}/new.state" 2075 "--copy-memory did not copy the cartridge RAM into the 2026 state's field \"sram\"")
configure_file("${fixtures}/more/vbam-gbc.state" "${work}/gbc.state" COPYONLY)
run(1 "^$" "nothing copied: the first holds 8192 bytes \\(8 KiB\\) of work RAM and the target 32768 bytes \\(32 KiB\\)"
    --copy-memory "${fixtures}/more/vbam-gb.state" "${work}/gbc.state")

# Cheats once: those named, or those the file turns on; a Game Genie code is
# refused with its reason, the others applied.
configure_file("${fixtures}/other/nestopia-libretro-nes.state" "${work}/nes.state" COPYONLY)
file(WRITE "${work}/mixed.cht" "cheats = 3\n\ncheat0_desc = \"Game Genie\"\ncheat0_code = \"SXIOPO\"\ncheat0_enable = true\n\ncheat1_desc = \"Counter\"\ncheat1_code = \"0402:63\"\ncheat1_enable = true\n\ncheat2_desc = \"Off\"\ncheat2_code = \"0403:01\"\ncheat2_enable = false\n")
run(1 "^[^\n]*nes.state: applied: Counter\n[^\n]*nes.state: saved \\(backup: [^\n]+\\)\n$"
    "^varnolith: [^\n]*nes.state: not applied: \"Game Genie\": \"SXIOPO\" is a Game Genie code[^\n]*\n$"
    --apply-cheats "${work}/nes.state" "${work}/mixed.cht")
file(READ "${work}/nes.state" counter OFFSET 1082 LIMIT 2 HEX)
if(NOT counter STREQUAL "6300")
    message(SEND_ERROR "--apply-cheats wrote $0402-$0403 as ${counter}, expected 63 00")
endif()
run(0 "applied: Off\n" "^$" --apply-cheats "${work}/nes.state" "${work}/mixed.cht" Off)
run(1 "^$" "has no cheat named \"Nothing\"; nothing was applied" --apply-cheats "${work}/nes.state" "${work}/mixed.cht" Nothing)

# The counters of the test cartridges, found between states three frames apart.
run(0 "^0402 38 \\(56\\) -> 3B \\(59\\)\n$" "^varnolith: 1 byte found\n$"
    --compare "${fixtures}/compare/nestopia-60.state" "${fixtures}/compare/nestopia-63.state" up)
run(0 "(^|\n)C002 27 \\(39\\) -> 6E \\(110\\)\n" ""
    --compare "${fixtures}/compare/gambatte-dmg-60.state" "${fixtures}/compare/gambatte-dmg-63.state")
run(0 "^02000002 9F \\(159\\) -> CB \\(203\\)\n$" ""
    --compare "${fixtures}/compare/mgba-60.state" "${fixtures}/compare/mgba-63.state" 0x9F:0xCB)
run(0 "^7E0300 3C \\(60\\) -> 3F \\(63\\)\n$" ""
    --compare "${fixtures}/compare/bsnes-mercury-balanced-60.state" "${fixtures}/compare/bsnes-mercury-balanced-63.state" 60:63)
run(1 "^$" "cannot compare: the first is a Nintendo state \\(Nestopia state\\) and the second a Game Boy state"
    --compare "${fixtures}/compare/nestopia-60.state" "${fixtures}/compare/gambatte-dmg-63.state")
run(1 "^$" "sideways is no filter" --compare "${fixtures}/compare/nestopia-60.state" "${fixtures}/compare/nestopia-63.state" sideways)
run(1 "^$" "give one of --info, --export-sram" --info "${work}/game.state" --compare "${work}/game.state")
file(REMOVE_RECURSE "${work}")

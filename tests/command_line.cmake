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

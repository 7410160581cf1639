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
run(0 "^# Chrono Trigger: .*cheat11_desc = \"Max Cats\"\ncheat11_code = \"7F0053FF\"\ncheat11_enable = false\n" "^$"
    --export-cheats ct)
run(0 "# Left out:\n#   \"Max Score\": it writes at position 274603, outside the work RAM\n.*cheats = 0\n$" "^$"
    --export-cheats kss)
set(folder "${CMAKE_CURRENT_BINARY_DIR}/command-line-cheats")
file(REMOVE_RECURSE "${folder}")
run(0 "Chrono Trigger\\.cht\n" "^$" --export-cheats all "${folder}")
file(GLOB written "${folder}/*.cht")
list(LENGTH written count)
if(NOT count EQUAL 39)
    message(SEND_ERROR "--export-cheats all wrote ${count} files, expected one for each of the 39 Super Nintendo editors")
endif()
run(1 "^$" "^varnolith: cannot make the folder [^\n]*; nothing was exported\n$"
    --export-cheats all "${folder}/Chrono Trigger.cht/inside")
file(REMOVE_RECURSE "${folder}")
run(1 "^$" "^varnolith: mm1 \\(MegaMan 1\\) is a Nintendo editor; [^\n]*\n$" --export-cheats mm1)
run(1 "^$" "^varnolith: no editor has the key \"nosuch\"[^\n]*\n$" --export-cheats nosuch)

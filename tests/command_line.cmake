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

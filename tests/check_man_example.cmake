# Runs the EXAMPLES of MAN_PAGE as a user copies them from the page, with the
# tool in TOOL_DIR first on PATH: in a new folder, then twice in a folder
# where blank.img held other data. Each run must end well and leave the same
# image, byte for byte. They run in a folder of their own under TMP_DIR.
include(${CMAKE_CURRENT_LIST_DIR}/papers.cmake)
find_program(mdir mdir)
if(NOT MANDOC)
	nullform_skip("mandoc is not installed (Debian: mandoc)")
elseif(NOT mdir)
	nullform_skip("mdir is not installed (Debian: mtools)")
endif()

nullform_render_man_page(page 80)
nullform_section(examples "${page}" EXAMPLES)
# The commands are the lines after a prompt, $ or >. Their semicolons and
# backslashes are kept apart from CMake's list separator and its escape
# meanwhile.
string(ASCII 1 semicolon)
string(ASCII 2 backslash)
string(REPLACE ";" "${semicolon}" examples "${examples}")
string(REPLACE "\\" "${backslash}" examples "${examples}")
string(REGEX MATCHALL "\n *[$>] [^\n]*" lines "${examples}")
set(script "set -e\n")
foreach(line IN LISTS lines)
	string(REGEX REPLACE "^\n *[$>] " "" command "${line}")
	string(APPEND script "${command}\n")
endforeach()
string(REPLACE "${semicolon}" ";" script "${script}")
string(REPLACE "${backslash}" "\\" script "${script}")
message(STATUS "The examples:\n${script}")

# Two test runs at once each have their own.
string(RANDOM LENGTH 12 suffix)
set(WORK ${TMP_DIR}/man_page_example-${suffix})
file(MAKE_DIRECTORY ${WORK}/new ${WORK}/used)
file(WRITE ${WORK}/script.sh "${script}")
string(REPEAT "a file's text, written here earlier\n" 30000 earlier)
file(WRITE ${WORK}/used/blank.img "${earlier}")
foreach(folder IN ITEMS new used used)
	execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${TOOL_DIR}:$ENV{PATH}" sh ${WORK}/script.sh
		WORKING_DIRECTORY ${WORK}/${folder} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
	if(failed)
		message(FATAL_ERROR "the examples failed in a ${folder} folder:\n${output}")
	endif()
endforeach()
file(SHA256 ${WORK}/new/blank.img new)
file(SHA256 ${WORK}/used/blank.img used)
file(SIZE ${WORK}/new/blank.img size)
if(NOT new STREQUAL used OR NOT size EQUAL 737280)
	message(FATAL_ERROR "the examples made a ${size}-byte image in a new folder, and another one where "
		"blank.img held other data")
endif()
file(REMOVE_RECURSE ${WORK})

# Fails unless MAN_PAGE lints clean with MANDOC and shows every message that
# the sources in SOURCE_DIR print, each on a line of its own, exactly as
# printed: mdoc takes some words of a message for macros unless escaped.
include(${CMAKE_CURRENT_LIST_DIR}/papers.cmake)
if(NOT MANDOC)
	nullform_skip("mandoc is not installed (Debian: mandoc)")
endif()

# Whether the pages in SEE ALSO are installed, and indexed, is the machine's
# business, not the page's, and a page made before its release's date is
# dated in the future: those remarks alone are let through. What else lint
# says fails the test, after the checks below have had their say too.
execute_process(COMMAND ${MANDOC} -T lint -W style ${MAN_PAGE}
	OUTPUT_VARIABLE lint ERROR_VARIABLE lint RESULT_VARIABLE failed)
string(REGEX REPLACE "mandoc: [^\n]*(mandoc.db|makewhatis|referenced manual not found|date in the future)[^\n]*\n?" ""
	lint "${lint}")
if(NOT lint STREQUAL "")
	message(SEND_ERROR "mandoc -T lint -W style has something to say:\n${lint}")
endif()

# The examples, which are not wrapped, fit a window of 60 columns.
nullform_render_man_page(page 60)
nullform_examples(examples "${page}")
# A backslash before the list separator would join two lines into one item.
string(REPLACE "\\" "/" examples "${examples}")
string(REPLACE ";" "," examples "${examples}")
string(REPLACE "\n" ";" example_lines "${examples}")
foreach(line IN LISTS example_lines)
	string(LENGTH "${line}" width)
	if(width GREATER 60)
		message(SEND_ERROR "an example wider than 60 columns (${width}): ${line}")
	endif()
endforeach()

string(REPLACE "\n" ";" lines "${page}")
set(shown "")
foreach(line IN LISTS lines)
	string(STRIP "${line}" line)
	list(APPEND shown "${line}")
endforeach()

nullform_messages(messages)
foreach(message IN LISTS messages)
	list(FIND shown "${message}" at)
	if(at EQUAL -1)
		message(SEND_ERROR "the man page does not show the line \"${message}\" as the tool prints it")
	else()
		message(STATUS "shown: ${message}")
	endif()
endforeach()

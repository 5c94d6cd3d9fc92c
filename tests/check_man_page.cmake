# Fails unless MAN_PAGE, made from doc/nullform.1.in, lints clean with
# MANDOC, shows every message that the tool prints (nullform_messages), each on
# a line of its own, exactly as printed (mdoc takes some words of a message for
# macros unless escaped), and uses each page that it names in SEE ALSO.
# What it finds is said of doc/nullform.1.in, the page to mend.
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
string(REPLACE "${MAN_PAGE}" "doc/nullform.1.in" lint "${lint}")
set(faults "")
if(NOT lint STREQUAL "")
	string(APPEND faults "\n  mandoc -T lint -W style has something to say:\n${lint}")
endif()

# The examples, which are not wrapped, fit a terminal of 80 columns.
nullform_render_man_page(page 80)
nullform_section(examples "${page}" EXAMPLES)
# A backslash before the list separator would join two lines into one item.
string(REPLACE "\\" "/" examples "${examples}")
string(REPLACE ";" "," examples "${examples}")
string(REPLACE "\n" ";" example_lines "${examples}")
foreach(line IN LISTS example_lines)
	string(LENGTH "${line}" width)
	if(width GREATER 80)
		string(APPEND faults "\n  an example is wider than 80 columns (${width}): ${line}")
	endif()
endforeach()

string(REPLACE "\n" ";" lines "${page}")
set(shown "")
foreach(line IN LISTS lines)
	string(STRIP "${line}" line)
	list(APPEND shown "${line}")
endforeach()

nullform_messages(messages)
foreach(message by IN ZIP_LISTS messages messages_BY)
	list(FIND shown "${message}" found)
	if(found EQUAL -1)
		string(APPEND faults "\n  it does not show, on a line of its own, \"${message}\", which ${by} prints")
	else()
		message(STATUS "shown: ${message}")
	endif()
endforeach()

# Each page in SEE ALSO is one that the page speaks of before it.
string(FIND "${page}" "\nSEE ALSO\n" see_also)
string(SUBSTRING "${page}" 0 ${see_also} before)
nullform_section(after "${page}" "SEE ALSO")
string(REGEX MATCHALL "[a-z.]+\\([0-9]\\)" named "${after}")
foreach(reference IN LISTS named)
	string(REGEX REPLACE "\\(.*" "" name "${reference}")
	string(REGEX MATCH "[^a-z.]${name}[^a-z]" used "${before}")
	if(NOT used)
		string(APPEND faults "\n  SEE ALSO names ${reference}, which the page does not use")
	endif()
endforeach()
if(faults)
	message(FATAL_ERROR "doc/nullform.1.in needs mending:${faults}")
endif()

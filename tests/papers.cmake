# What the checks of the papers, run with cmake -P, share.
cmake_policy(VERSION 3.25...3.31)

# Ends the check for want of a tool: skipped, or failed where
# NULLFORM_REQUIRE_CHECKS asks for every check, as in CI.
macro(nullform_skip reason)
	if(DEFINED ENV{NULLFORM_REQUIRE_CHECKS})
		message(FATAL_ERROR "${reason}, and NULLFORM_REQUIRE_CHECKS asks for every check")
	endif()
	message("Skipped: ${reason}")
	return()
endmacro()

# Sets OUT to MAN_PAGE as man shows it in a window WIDTH columns wide. Bold
# and underlined letters come as overstrikes: the letters alone are kept.
function(nullform_render_man_page out width)
	execute_process(COMMAND ${MANDOC} -T ascii -O width=${width} ${MAN_PAGE} OUTPUT_VARIABLE page
		RESULT_VARIABLE failed)
	if(failed)
		message(FATAL_ERROR "mandoc -T ascii ${MAN_PAGE} failed")
	endif()
	string(ASCII 8 backspace)
	string(REGEX REPLACE ".${backspace}" "" page "${page}")
	set(${out} "${page}" PARENT_SCOPE)
endfunction()

# Sets OUT to the section HEADING of a rendered page, without its heading.
function(nullform_section out page heading)
	string(FIND "${page}" "\n${heading}\n" start)
	if(start EQUAL -1)
		message(FATAL_ERROR "no ${heading} section found")
	endif()
	string(LENGTH "\n${heading}\n" length)
	math(EXPR start "${start} + ${length}")
	string(SUBSTRING "${page}" ${start} -1 section)
	string(REGEX REPLACE "\n[A-Z][A-Z ]+\n.*" "" section "${section}")
	set(${out} "${section}" PARENT_SCOPE)
endfunction()

# Sets OUT to every message that the tool prints on standard error, without its
# line end, as the papers quote them, and OUT_BY to what prints each: TOOL
# without a path, and MESSAGES, which makes each write of the tool's writer
# fail in turn.
function(nullform_messages out)
	execute_process(COMMAND ${TOOL} ERROR_VARIABLE usage RESULT_VARIABLE status)
	if(NOT status EQUAL 1 OR usage STREQUAL "")
		message(FATAL_ERROR "${TOOL} without a path printed no usage, or ended with status ${status}")
	endif()
	execute_process(COMMAND ${MESSAGES} ERROR_VARIABLE writer RESULT_VARIABLE status)
	if(NOT status EQUAL 0)
		message(FATAL_ERROR "${MESSAGES} could not make the writer fail (status ${status}):\n${writer}")
	endif()
	set(messages "")
	set(by "")
	foreach(printed IN ITEMS usage writer)
		string(REGEX REPLACE "\n$" "" lines "${${printed}}")
		string(REPLACE "\n" ";" lines "${lines}")
		foreach(line IN LISTS lines)
			list(APPEND messages "${line}")
			if(printed STREQUAL "usage")
				list(APPEND by "the tool without a path")
			else()
				list(APPEND by "the writer on a failed write")
			endif()
		endforeach()
	endforeach()
	set(${out} "${messages}" PARENT_SCOPE)
	set(${out}_BY "${by}" PARENT_SCOPE)
endfunction()

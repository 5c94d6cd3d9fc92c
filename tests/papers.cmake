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

# Sets OUT to every message that the sources in SOURCE_DIR print on standard
# error, without its line end, as the papers quote them, and OUT_AT to where
# each is first printed, as src/FILE:LINE.
function(nullform_messages out)
	file(GLOB sources ${SOURCE_DIR}/*.cpp)
	set(messages "")
	set(at "")
	foreach(source IN LISTS sources)
		file(READ ${source} text)
		get_filename_component(name ${source} NAME)
		string(REGEX MATCHALL "fputs\\(\"[^\"]*\", stderr\\)" calls "${text}")
		foreach(call IN LISTS calls)
			string(REGEX REPLACE "^fputs\\(\"(.*)\\\\n\", stderr\\)$" "\\1" message "${call}")
			if(NOT message IN_LIST messages)
				string(FIND "${text}" "${call}" offset)
				string(SUBSTRING "${text}" 0 ${offset} before)
				string(REGEX MATCHALL "\n" line_ends "${before}")
				list(LENGTH line_ends line)
				math(EXPR line "${line} + 1")
				list(APPEND messages "${message}")
				list(APPEND at "src/${name}:${line}")
			endif()
		endforeach()
	endforeach()
	list(LENGTH messages count)
	if(count LESS 4)
		message(FATAL_ERROR "found only ${count} messages in ${SOURCE_DIR}: ${messages}")
	endif()
	set(${out} "${messages}" PARENT_SCOPE)
	set(${out}_AT "${at}" PARENT_SCOPE)
endfunction()

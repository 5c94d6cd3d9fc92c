# Fails unless README.md, in README, quotes every message that the sources in
# SOURCE_DIR print, each in backquotes, exactly as printed.
include(${CMAKE_CURRENT_LIST_DIR}/papers.cmake)
nullform_messages(messages)
file(READ ${README} text)
foreach(message IN LISTS messages)
	string(FIND "${text}" "`${message}`" at)
	if(at EQUAL -1)
		message(SEND_ERROR "${README} does not quote the message \"${message}\" as the tool prints it")
	else()
		message(STATUS "quoted: ${message}")
	endif()
endforeach()

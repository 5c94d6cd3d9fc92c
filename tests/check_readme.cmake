# Fails unless README.md, in README, quotes every message that the sources in
# SOURCE_DIR print, each in backquotes, exactly as printed.
cmake_policy(VERSION 3.25...3.31)
include(${CMAKE_CURRENT_LIST_DIR}/messages.cmake)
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

# Fails unless README.md, in README, quotes every message that the tool prints
# (nullform_messages), each in backquotes, exactly as printed.
include(${CMAKE_CURRENT_LIST_DIR}/papers.cmake)
nullform_messages(messages)
file(READ ${README} text)
# A quote that a paragraph's line break falls in is still the same quote.
string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
set(lacking "")
foreach(message by IN ZIP_LISTS messages messages_BY)
	string(FIND "${text}" "`${message}`" found)
	if(found EQUAL -1)
		string(APPEND lacking "\n  `${message}`, which ${by} prints")
	else()
		message(STATUS "quoted: ${message}")
	endif()
endforeach()
if(lacking)
	message(FATAL_ERROR "README.md does not quote, in backquotes and exactly as printed:${lacking}")
endif()

# Fails unless NOTICES names every file of the toolchain that the .exe holds
# something of, as the linker's MAP of it shows: the libraries that gave it a
# member, and the objects it loaded whole. A toolchain that brings in another
# fails here until that file's license is read and its notice added.
if(NOT EXISTS "${MAP}")
	message(FATAL_ERROR "No linker map of the .exe (\"${MAP}\"): this linker takes no -Map")
endif()
file(READ ${NOTICES} notices)
# "/path/libx.a(member.o)" at the start of a line where the members that the
# link took are listed, "LOAD /path/x.o" for an object given whole; the
# paths of the build tree, this project's code, are relative.
file(STRINGS ${MAP} lines REGEX "^(/[^ (]+\\.a\\(|LOAD /[^ ]+\\.o$)")
set(held "")
foreach(line IN LISTS lines)
	string(REGEX MATCH "/[^ (]+\\.(a|o)" path "${line}")
	get_filename_component(name "${path}" NAME)
	list(APPEND held ${name})
endforeach()
list(REMOVE_DUPLICATES held)
if(NOT held)
	message(FATAL_ERROR "${MAP} shows no file of the toolchain in the .exe: is it a linker map?")
endif()
message(STATUS "The .exe holds parts of: ${held}")
foreach(name IN LISTS held)
	string(FIND "${notices}" "${name}" at)
	if(at EQUAL -1)
		list(APPEND unnamed ${name})
	endif()
endforeach()
if(unnamed)
	message(FATAL_ERROR "The .exe holds parts of ${unnamed}, which ${NOTICES} does not name: "
		"read the license of each in the toolchain's copyright notes, add the notice it asks for, and name it there")
endif()

# Run by CPack on each package it made, before its checksum: a .deb is an ar
# archive whose member headers carry the modes of the files CPack packed them
# from, which follow the umask of whoever builds. They become 100644, as
# dpkg-deb writes them. A member header is 60 bytes: name 16, mtime 12, uid 6,
# gid 6, mode 8, size 10, magic 2; its data follows, padded to an even length.
set(AR_MAGIC_SIZE 8)
set(AR_HEADER_SIZE 60)
set(AR_MODE_OFFSET 40)
set(AR_SIZE_OFFSET 48)
set(AR_SIZE_WIDTH 10)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
	if(NOT package MATCHES "\\.deb$")
		continue()
	endif()
	file(SIZE "${package}" package_size)
	file(READ "${package}" magic LIMIT ${AR_MAGIC_SIZE})
	if(NOT magic STREQUAL "!<arch>\n")
		message(FATAL_ERROR "${package} is not an ar archive")
	endif()
	set(header ${AR_MAGIC_SIZE})
	while(header LESS package_size)
		math(EXPR size_at "${header} + ${AR_SIZE_OFFSET}")
		file(READ "${package}" member_size OFFSET ${size_at} LIMIT ${AR_SIZE_WIDTH})
		string(STRIP "${member_size}" member_size)
		if(NOT member_size MATCHES "^[0-9]+$")
			message(FATAL_ERROR "${package}: no member size at byte ${size_at}")
		endif()
		math(EXPR mode_at "${header} + ${AR_MODE_OFFSET}")
		execute_process(
			COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=\"$2\" conv=notrunc status=none" sh
				"${package}" ${mode_at}
			RESULT_VARIABLE failed)
		if(failed)
			message(FATAL_ERROR "${package}: cannot set the mode of the member at byte ${header}")
		endif()
		math(EXPR header "${header} + ${AR_HEADER_SIZE} + ${member_size} + ${member_size} % 2")
	endwhile()
endforeach()

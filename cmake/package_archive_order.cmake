# Run by CPack on each package it made, before its checksum. CPack packs a
# .tar.gz or .zip in the order in which the build folder's file system lists
# the staging folder, and gives its entries the owner of whoever builds. Each
# is packed again by bsdtar from an mtree listing of its own entries: sorted by
# name, owned by root, with the modes and times that CPack gave them and no
# other detail of the files on disk. Gzip's header carries no time, and a zip's
# DOS times are written in UTC.
set(ROOT_OWNER "uid=0 gid=0 uname=root gname=root")
set(KEPT_KEYWORDS "!all,type,mode,time")

foreach(package IN LISTS CPACK_PACKAGE_FILES)
	if(package MATCHES "\\.tar\\.gz$")
		set(write_options -z --format ustar --options "gzip:!timestamp,gzip:compression-level=9")
	elseif(package MATCHES "\\.zip$")
		set(write_options --format zip --options zip:compression=deflate)
	else()
		continue()
	endif()
	if(NOT CPACK_NULLFORM_BSDTAR)
		message(WARNING "bsdtar is not installed (Debian: libarchive-tools): ${package} keeps the order of "
			"this file system and the owner of this user, and another builder's will differ")
		continue()
	endif()

	set(work "${package}.sorting")
	file(REMOVE_RECURSE "${work}")
	file(MAKE_DIRECTORY "${work}/tree")
	execute_process(COMMAND ${CPACK_NULLFORM_BSDTAR} -x -p -f "${package}" -C "${work}/tree"
		RESULT_VARIABLE failed)
	if(failed)
		message(FATAL_ERROR "${package}: bsdtar cannot unpack it")
	endif()
	execute_process(
		COMMAND ${CPACK_NULLFORM_BSDTAR} -c -f - --format mtree --options "${KEPT_KEYWORDS}" "@${package}"
		OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
	if(failed)
		message(FATAL_ERROR "${package}: bsdtar cannot list it")
	endif()

	# One entry a line: mtree escapes blanks and other special bytes in names.
	# None of the package's names holds a semicolon, CMake's list separator.
	string(REPLACE "\n" ";" entries "${listing}")
	list(FILTER entries EXCLUDE REGEX "^(#.*)?$")
	list(TRANSFORM entries REPLACE "^\\./" "")
	list(SORT entries)
	set(manifest "#mtree\n")
	foreach(entry IN LISTS entries)
		string(APPEND manifest "${entry} ${ROOT_OWNER}\n")
	endforeach()
	file(WRITE "${work}/manifest" "${manifest}")

	# Names in the listing are found in the unpacked tree, relative to it.
	execute_process(
		COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
			${CPACK_NULLFORM_BSDTAR} -c -f "${work}/sorted" ${write_options} "@${work}/manifest"
		WORKING_DIRECTORY "${work}/tree"
		RESULT_VARIABLE failed)
	if(failed)
		message(FATAL_ERROR "${package}: bsdtar cannot pack it again")
	endif()
	file(RENAME "${work}/sorted" "${package}")
	file(REMOVE_RECURSE "${work}")
endforeach()

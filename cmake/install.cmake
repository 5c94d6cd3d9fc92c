# Where an install puts the tool and its papers, and the packages CPack makes
# of it: a .deb and a .tar.gz on Linux, a .zip on Windows.
include(GNUInstallDirs)

set(NULLFORM_MAINTAINER "The Nullform authors <nullform@example.org>")
set(NULLFORM_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/nullform.1)

# Directories made by an install get the usual modes, whatever the umask of
# whoever installs; the packages' own modes are set in cmake/package_modes.cmake.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
	OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS nullform RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(WIN32)
	install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
	# Compressed as Debian wants them: gzip -9n leaves out name and time, so
	# the same text always gives the same bytes.
	find_program(NULLFORM_GZIP gzip REQUIRED)
	# Both name the project's version.
	configure_file(doc/nullform.1.in ${NULLFORM_MAN_PAGE} @ONLY)
	configure_file(doc/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
	set(compressed "")
	foreach(source IN ITEMS ${NULLFORM_MAN_PAGE} ${CMAKE_CURRENT_BINARY_DIR}/changelog)
		get_filename_component(name ${source} NAME)
		set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
		add_custom_command(OUTPUT ${output}
			COMMAND ${NULLFORM_GZIP} -9n -c ${source} > ${output}
			DEPENDS ${source} VERBATIM)
		list(APPEND compressed ${output})
	endforeach()
	add_custom_target(compressed_docs ALL DEPENDS ${compressed})

	install(FILES ${CMAKE_CURRENT_BINARY_DIR}/nullform.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
	install(FILES README.md ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
	install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
	# Debian's alone: only the .deb installs this component (CPACK_INSTALL_CMAKE_PROJECTS).
	install(FILES doc/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME nullform
		COMPONENT debian EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME nullform)
set(CPACK_PACKAGE_VENDOR "The Nullform authors")
set(CPACK_PACKAGE_CONTACT "${NULLFORM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The tool is stripped when it is linked (cmake/flags.cmake): the packages
# carry the very file that was built and tested, byte for byte.
set(CPACK_STRIP_FILES OFF)
# The install tree alone, not whatever else lies in the build folder.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};${PROJECT_NAME};ALL;/")
# Generator by generator: the .deb adds Debian's own files.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_config.cmake)
# Order, owners, modes and times in the packages that do not depend on who
# builds them nor on their file system.
find_program(NULLFORM_BSDTAR bsdtar)
set(CPACK_NULLFORM_BSDTAR ${NULLFORM_BSDTAR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_archive_order.cmake
	${CMAKE_CURRENT_LIST_DIR}/package_deb_modes.cmake)

if(WIN32)
	set(CPACK_GENERATOR ZIP)
	set(CPACK_SYSTEM_NAME win64)
else()
	set(CPACK_GENERATOR DEB TGZ)
	set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
	set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NULLFORM_MAINTAINER}")
	set(CPACK_DEBIAN_PACKAGE_SECTION utils)
	set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
	set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Nullform writes, at the path it is given, a save file of the msxPlayer
emulator that holds an empty, freshly formatted double-sided 720 KB floppy
disk in the FAT12 layout: the boot sector, both copies of the file
allocation table and an empty root directory, as fourteen sector records.
The file is always the same 7224 bytes, and every failed write is reported.")
	# Linked statically: it needs no library at all.
	set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
	set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)

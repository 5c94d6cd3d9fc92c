# Where an install puts the tool and its papers: GNU's layout on Linux, and on
# Windows the .exe with README, LICENSE, the changelog and the notices of
# others' code beside it at the top, as Windows console tools come.
# cmake/packages.cmake makes the packages of it.
include(GNUInstallDirs)

# Directories made by an install get the usual modes, whatever the umask of
# whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
	OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
	install(TARGETS nullform RUNTIME DESTINATION .)
	# The .exe holds parts of the toolchain's libraries, whose notices go with it.
	install(FILES README.md LICENSE doc/THIRD-PARTY-NOTICES.txt DESTINATION .)
	# Under a name that Windows opens with a double-click.
	install(FILES ${NULLFORM_CHANGELOG} DESTINATION . RENAME changelog.txt)
	return()
endif()

install(TARGETS nullform RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Compressed as Debian wants them: gzip -9n leaves out name and time, so the
# same text always gives the same bytes. The man page names the release.
find_program(NULLFORM_GZIP gzip REQUIRED)
set(NULLFORM_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/nullform.1)
configure_file(doc/nullform.1.in ${NULLFORM_MAN_PAGE} @ONLY)
set(compressed "")
foreach(source IN ITEMS ${NULLFORM_MAN_PAGE} ${NULLFORM_CHANGELOG})
	get_filename_component(name ${source} NAME)
	set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
	add_custom_command(OUTPUT ${output}
		COMMAND ${NULLFORM_GZIP} -9n -c ${source} > ${output}
		DEPENDS ${source} VERBATIM)
	list(APPEND compressed ${output})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/nullform.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The license keeps its own name; the .deb alone calls it copyright, as Debian
# does (cmake/make_packages.cmake).
install(FILES README.md LICENSE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

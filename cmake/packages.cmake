# The target packages, which the package presets' workflows build: the .deb
# and .tar.gz of a Linux build, the .zip of a Windows one, each with a .sha256
# checksum file beside it, in the build folder. cmake/make_packages.cmake
# makes them from an install of the build tree.
find_program(NULLFORM_BSDTAR bsdtar)
find_program(NULLFORM_DPKG dpkg)
find_program(NULLFORM_DPKG_DEB dpkg-deb)
find_program(NULLFORM_DPKG_SHLIBDEPS dpkg-shlibdeps)

add_custom_target(packages
	COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DCONFIG=$<CONFIG>
		-DVERSION=${PROJECT_VERSION} -DRELEASE_EPOCH=${NULLFORM_RELEASE_EPOCH} -DWINDOWS=${WIN32}
		-DBSDTAR=${NULLFORM_BSDTAR} -DDPKG=${NULLFORM_DPKG} -DDPKG_DEB=${NULLFORM_DPKG_DEB}
		-DDPKG_SHLIBDEPS=${NULLFORM_DPKG_SHLIBDEPS} -P ${CMAKE_CURRENT_LIST_DIR}/make_packages.cmake
	VERBATIM)
add_dependencies(packages nullform)
if(TARGET compressed_docs)
	add_dependencies(packages compressed_docs)
endif()

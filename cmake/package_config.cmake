# Read by CPack once for each generator: Debian's files go into the .deb
# alone, not into the .tar.gz nor into an install from the build tree.
if(CPACK_GENERATOR STREQUAL "DEB")
	list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_dir)
	list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${build_dir} nullform debian /)
endif()

# Makes the packages of a build tree, each written once, from an install of
# it, by a tool that writes the same bytes from the same files on any
# builder: dpkg-deb --root-owner-group the .deb, bsdtar the .tar.gz and the
# .zip from a listing that says what each entry is. Every entry is owned by
# root, folders and the tool have mode 755 and the rest 644, whatever the
# umask, and all carry one time: SOURCE_DATE_EPOCH where it is set, else the
# release's date, as Debian's tools take theirs from the changelog. The
# checksums come last. Run by the target packages (cmake/packages.cmake).
cmake_policy(VERSION 3.25...3.31)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
	set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
	set(epoch ${RELEASE_EPOCH})
endif()
set(work ${BUILD_DIR}/package-stage)
file(REMOVE_RECURSE ${work})

function(run)
	execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
	if(failed)
		list(JOIN ARGN " " command)
		message(FATAL_ERROR "${command} failed:\n${output}")
	endif()
	set(output "${output}" PARENT_SCOPE)
endfunction()

function(need tool package)
	if(NOT ${tool})
		message(FATAL_ERROR "The packages need ${tool} (Debian: ${package})")
	endif()
endfunction()

# Installs the build tree into folder, under prefix, as a user's install.
function(stage folder prefix)
	run(${CMAKE_COMMAND} -E env DESTDIR=${folder} ${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG}
		--prefix ${prefix})
endfunction()

# Sets OUT to the entries under folder/top, top too, sorted by name.
function(entries out folder top)
	file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/${top}/*)
	list(APPEND found ${top})
	list(SORT found)
	set(${out} ${found} PARENT_SCOPE)
endfunction()

function(mode_of out path)
	if(IS_DIRECTORY ${path} OR path MATCHES "/bin/nullform$|/nullform\\.exe$")
		set(${out} 755 PARENT_SCOPE)
	else()
		set(${out} 644 PARENT_SCOPE)
	endif()
endfunction()

function(set_mode path)
	mode_of(mode ${path})
	set(permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
	if(mode EQUAL 755)
		list(APPEND permissions OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
	endif()
	file(CHMOD ${path} PERMISSIONS ${permissions})
endfunction()

# Packs folder/top into archive with bsdtar, from an mtree listing that names
# each entry with its type, mode, owner and time, and nothing else of the
# files on disk. The names hold no blank nor other byte that mtree escapes.
function(pack archive folder top)
	entries(names ${folder} ${top})
	set(listing "#mtree\n")
	foreach(name IN LISTS names)
		mode_of(mode ${folder}/${name})
		set(type file)
		if(IS_DIRECTORY ${folder}/${name})
			set(type dir)
		endif()
		string(APPEND listing "${name} type=${type} mode=0${mode} uid=0 gid=0 uname=root gname=root time=${epoch}\n")
	endforeach()
	file(WRITE ${folder}.mtree "${listing}")
	# A zip's times are written in the local time of whoever packs it.
	execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${BSDTAR} -c -f ${archive} ${ARGN} @${folder}.mtree
		WORKING_DIRECTORY ${folder} RESULT_VARIABLE failed ERROR_VARIABLE output)
	if(failed)
		message(FATAL_ERROR "bsdtar cannot pack ${archive}:\n${output}")
	endif()
	list(APPEND made ${archive})
	set(made ${made} PARENT_SCOPE)
endfunction()

# The .deb: dpkg-deb takes modes and times from the files themselves, and
# only clamps times newer than SOURCE_DATE_EPOCH, so both are set here.
function(make_deb)
	need(DPKG_DEB dpkg)
	set(root ${work}/deb)
	stage(${root} /usr)
	# Debian's name for the license, which lintian looks for.
	file(RENAME ${root}/usr/share/doc/nullform/LICENSE ${root}/usr/share/doc/nullform/copyright)
	# What the tool needs of the system, as Debian's own packages declare it.
	need(DPKG_SHLIBDEPS dpkg-dev)
	# dpkg-shlibdeps reads a source package's debian/control, which this one has not.
	file(WRITE ${work}/shlibdeps/debian/control "")
	execute_process(COMMAND ${DPKG_SHLIBDEPS} -O -e${root}/usr/bin/nullform WORKING_DIRECTORY ${work}/shlibdeps
		RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
	if(failed OR NOT output MATCHES "shlibs:Depends=([^\n]+)")
		message(FATAL_ERROR "dpkg-shlibdeps cannot tell what the tool needs:\n${output}${errors}")
	endif()
	set(depends "Depends: ${CMAKE_MATCH_1}\n")

	entries(names ${root} usr)
	set(sums "")
	set(size 0)
	set(paths "")
	foreach(name IN LISTS names)
		set_mode(${root}/${name})
		list(APPEND paths ${root}/${name})
		if(IS_DIRECTORY ${root}/${name})
			math(EXPR size "${size} + 1")
		else()
			file(MD5 ${root}/${name} sum)
			string(APPEND sums "${sum}  ${name}\n")
			file(SIZE ${root}/${name} bytes)
			math(EXPR size "${size} + (${bytes} + 1023) / 1024")
		endif()
	endforeach()
	run(${DPKG} --print-architecture)
	string(STRIP "${output}" architecture)
	file(WRITE ${root}/DEBIAN/md5sums "${sums}")
	file(WRITE ${root}/DEBIAN/control "Package: nullform
Version: ${VERSION}
Architecture: ${architecture}
Maintainer: The Nullform authors <nullform@example.org>
Installed-Size: ${size}
${depends}Section: utils
Priority: optional
Description: write an empty 720 KB floppy disk as an msxPlayer save file
 Nullform writes, at the path it is given, a save file of the msxPlayer
 emulator that holds an empty, freshly formatted double-sided 720 KB floppy
 disk in the FAT12 layout: the boot sector, both copies of the file
 allocation table and an empty root directory, as fourteen sector records.
 The file is always the same 7224 bytes. It ends with status 1 on every
 failure, and prints a message when a write fails.
")
	list(APPEND paths ${root} ${root}/DEBIAN ${root}/DEBIAN/control ${root}/DEBIAN/md5sums)
	foreach(path IN LISTS paths)
		set_mode(${path})
	endforeach()
	run(touch -h -d @${epoch} ${paths})

	set(deb ${BUILD_DIR}/nullform_${VERSION}_${architecture}.deb)
	run(${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
		${DPKG_DEB} --root-owner-group -Zxz --build ${root} ${deb})
	list(APPEND made ${deb})
	set(made ${made} PARENT_SCOPE)
endfunction()

set(made "")
need(BSDTAR libarchive-tools)
if(WINDOWS)
	set(top nullform-${VERSION}-win64)
	stage(${work}/zip /${top})
	pack(${BUILD_DIR}/${top}.zip ${work}/zip ${top} --format zip --options zip:compression=deflate)
else()
	make_deb()
	set(top nullform-${VERSION}-Linux)
	stage(${work}/tgz /${top})
	pack(${BUILD_DIR}/${top}.tar.gz ${work}/tgz ${top} -z --format ustar
		--options gzip:!timestamp,gzip:compression-level=9)
endif()

foreach(package IN LISTS made)
	file(SHA256 ${package} sum)
	get_filename_component(name ${package} NAME)
	file(WRITE ${package}.sha256 "${sum}  ${name}\n")
	message(STATUS "Made ${package}")
endforeach()
file(REMOVE_RECURSE ${work})

# Flags go only to the toolchains that take them: each is asked first.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# Sets OUT to those of the compile flags after it that the C++ compiler accepts.
function(nullform_supported_compile_flags out)
	set(supported "")
	foreach(flag IN LISTS ARGN)
		string(MAKE_C_IDENTIFIER "NULLFORM_CXX_FLAG${flag}" result)
		check_cxx_compiler_flag("${flag}" ${result})
		if(${result})
			list(APPEND supported "${flag}")
		endif()
	endforeach()
	set(${out} ${supported} PARENT_SCOPE)
endfunction()

# Every target from here on is built and linked under the sanitizers, which
# stop the program at the first fault they find.
macro(nullform_require_sanitizers)
	set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=address,undefined)
	check_cxx_compiler_flag("-fsanitize=address,undefined" NULLFORM_CAN_SANITIZE)
	unset(CMAKE_REQUIRED_LINK_OPTIONS)
	if(NOT NULLFORM_CAN_SANITIZE)
		message(FATAL_ERROR "NULLFORM_SANITIZE is on, but ${CMAKE_CXX_COMPILER} cannot build and link "
			"with -fsanitize=address,undefined (Debian: the compiler's libasan and libubsan)")
	endif()
	add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
	add_link_options(-fsanitize=address,undefined)
endmacro()

# Links TARGET as it ships: on Linux against the system's shared C library,
# which brings its fixes with the system's updates, and no other shared
# library; in an optimized build stripped by the linker itself, with nothing
# in it that differs from one link to the next, so that packaging has nothing
# to change.
function(nullform_link_as_shipped target)
	if(NOT WIN32)
		# The C++ runtime is linked in, as its license exception allows, and a
		# library that the tool takes nothing from, such as the libm that
		# clang++ adds, is not asked for: libc.so.6 alone, whichever compiler.
		# Every symbol is bound at start and the table then made read-only, as
		# Debian's hardening asks of its programs.
		foreach(flag IN ITEMS -static-libstdc++ -static-libgcc LINKER:--as-needed LINKER:-z,relro,-z,now)
			string(MAKE_C_IDENTIFIER "NULLFORM_LINKER_FLAG${flag}" result)
			check_linker_flag(CXX "${flag}" ${result})
			if(${result})
				target_link_options(${target} PRIVATE "${flag}")
			endif()
		endforeach()
	endif()

	check_linker_flag(CXX -s NULLFORM_LINKER_STRIPS)
	if(NULLFORM_LINKER_STRIPS)
		target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-s>)
	endif()
	if(WIN32)
		# A PE header carries the link time unless told not to.
		check_linker_flag(CXX -Wl,--no-insert-timestamp NULLFORM_LINKER_NO_TIMESTAMP)
		if(NULLFORM_LINKER_NO_TIMESTAMP)
			target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp)
		endif()
	elseif(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" AND CMAKE_OBJCOPY)
		# The compilers' version notes, of no use to anyone running the tool.
		add_custom_command(TARGET ${target} POST_BUILD
			COMMAND "$<$<CONFIG:Release>:${CMAKE_OBJCOPY};--remove-section=.comment;$<TARGET_FILE:${target}>>"
			COMMAND_EXPAND_LISTS VERBATIM)
	endif()
endfunction()

# Cross-compiles the Windows console build with MinGW-w64. The POSIX-threads
# compilers come first: their C++ library has std::mutex, which GoogleTest
# needs. Debian names them -posix; elsewhere the plain names are these.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# GoogleTest's build asks for a C compiler too.
find_program(NULLFORM_MINGW_CC NAMES x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-gcc x86_64-w64-mingw32-clang)
find_program(NULLFORM_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++ x86_64-w64-mingw32-clang++)
find_program(NULLFORM_MINGW_RC NAMES x86_64-w64-mingw32-windres windres)
if(NOT NULLFORM_MINGW_CC OR NOT NULLFORM_MINGW_CXX OR NOT NULLFORM_MINGW_RC)
	message(FATAL_ERROR "No MinGW-w64 compilers or windres for x86_64 found "
		"(Debian: g++-mingw-w64-x86-64; Fedora: mingw64-gcc-c++)")
endif()
set(CMAKE_C_COMPILER ${NULLFORM_MINGW_CC})
set(CMAKE_CXX_COMPILER ${NULLFORM_MINGW_CXX})
set(CMAKE_RC_COMPILER ${NULLFORM_MINGW_RC})

foreach(root IN ITEMS /usr/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32/sys-root/mingw)
	if(IS_DIRECTORY ${root})
		list(APPEND CMAKE_FIND_ROOT_PATH ${root})
	endif()
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static, so each .exe, the tests too, runs on any Windows with no MinGW DLL
# beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

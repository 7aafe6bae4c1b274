# textpal_program(NAME SOURCES ... LIBRARIES ... [STACK bytes] [USAGE text]
# [SUMMARY text]): one program of the product, build/host/bin/NAME on the
# host, build/dos/bin/NAME.COM (upper case) on DOS. The DOS link fails when
# the image cannot fit one segment. STACK gives a DOS image's stack in bytes
# (4 KiB unless given): the image keeps its code, data and that much stack,
# and gives the rest back to DOS. On the host, USAGE (the arguments) and
# SUMMARY (one line) are what NAME --help prints.
# TEXTPAL_STATIC=OFF links the host programs dynamically, as the sanitizer
# builds need.
option(TEXTPAL_STATIC "Link the host programs statically" ON)

# The host build gets Debian's hardening, all of it (dpkg-buildflags with
# hardening=+all; the Debian package's programs are linked from the same
# objects): position-independent code (so the programs load at a random
# address), a strong stack protector and stack clash protection, fortified
# library calls where the optimizer can check their sizes, format strings
# checked, and relocations made read-only at start. As in Debian's builds,
# __DATE__ and __TIME__, which would make two builds differ, are errors.
if(NOT TEXTPAL_DOS)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection
    -Wformat -Werror=format-security -Wdate-time
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE$<SEMICOLON>-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro,-z,now)
  file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/host-programs.txt TEXTPAL_HOST_PROGRAMS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/host-programs.txt)
endif()

# textpal_host_start(TARGET [PROGRAM name] [USAGE text] [SUMMARY text]):
# the host start-up step (the arguments kept, --help and --version answered)
# compiled into TARGET for the program PROGRAM (TARGET unless given), as
# every program has it.
function(textpal_host_start target)
  cmake_parse_arguments(P "" "PROGRAM;USAGE;SUMMARY" "" ${ARGN})
  if(NOT P_PROGRAM)
    set(P_PROGRAM ${target})
  endif()
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform/host/program_start.cpp)
  target_compile_definitions(${target} PRIVATE TEXTPAL_PROGRAM="${P_PROGRAM}"
    TEXTPAL_USAGE="${P_USAGE}" TEXTPAL_SUMMARY="${P_SUMMARY}")
endfunction()

# textpal_host_program(NAME SOURCES ... LIBRARIES ...): a host program,
# build/host/bin/NAME, its own sources compiled once into the object library
# NAME_objects. Static unless TEXTPAL_STATIC=OFF: no dynamic loader or
# shared libraries to map, so a command-line program starts about as fast
# as /bin/true; static-pie keeps the random load address all the same. A
# program of cmake/host-programs.txt is also linked dynamically from the
# same objects, for the Debian package (its shared libraries are the ones
# security updates reach): build/host/dynamic-bin/NAME, target NAME_dynamic,
# built only when asked for. The twin has the property TEXTPAL_DYNAMIC, by
# which a library's own links (platform/host's ncursesw) tell the two apart.
function(textpal_host_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name}_objects OBJECT ${P_SOURCES})
  target_link_libraries(${name}_objects PUBLIC ${P_LIBRARIES})
  # Compiled as an executable's own code (CMake would take -fPIC for a
  # library's): only executables link these objects.
  set_target_properties(${name}_objects PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${name}_objects PRIVATE -fPIE)
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${name}_objects)
  if(TEXTPAL_STATIC)
    target_link_options(${name} PRIVATE -static-pie)
  endif()
  if(name IN_LIST TEXTPAL_HOST_PROGRAMS)
    add_executable(${name}_dynamic EXCLUDE_FROM_ALL)
    target_link_libraries(${name}_dynamic PRIVATE ${name}_objects)
    set_target_properties(${name}_dynamic PROPERTIES OUTPUT_NAME ${name} TEXTPAL_DYNAMIC ON
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/dynamic-bin)
  endif()
endfunction()

function(textpal_program name)
  cmake_parse_arguments(P "" "STACK;USAGE;SUMMARY" "SOURCES;LIBRARIES" ${ARGN})
  if(TEXTPAL_DOS)
    add_executable(${name} ${P_SOURCES})
    target_link_libraries(${name} PRIVATE ${P_LIBRARIES})
    string(TOUPPER ${name} upper)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${upper} SUFFIX ".COM")
    target_link_libraries(${name} PRIVATE dos_startup)
    target_link_options(${name} PRIVATE -Wl,-T,${CMAKE_SOURCE_DIR}/platform/dos/com.ld)
    if(P_STACK)
      target_link_options(${name} PRIVATE -Wl,--defsym=__stack_size=${P_STACK})
    endif()
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/dos/com.ld)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}> $<TARGET_FILE:${name}>
      VERBATIM)
    return()
  endif()
  textpal_host_program(${name} SOURCES ${P_SOURCES} LIBRARIES ${P_LIBRARIES})
  textpal_host_start(${name}_objects PROGRAM ${name} USAGE "${P_USAGE}" SUMMARY "${P_SUMMARY}")
endfunction()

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

# The host build gets Debian's usual hardening: position-independent code
# (so the programs load at a random address), a strong stack protector,
# fortified library calls where the optimizer can check their sizes, and
# relocations made read-only at start.
if(NOT TEXTPAL_DOS)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE$<SEMICOLON>-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro,-z,now)
endif()

# textpal_host_start(TARGET [USAGE text] [SUMMARY text]): the host start-up
# step (the arguments kept, --help and --version answered) compiled into a
# host executable, as every program has it.
function(textpal_host_start name)
  cmake_parse_arguments(P "" "USAGE;SUMMARY" "" ${ARGN})
  target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/host/program_start.cpp)
  target_compile_definitions(${name} PRIVATE TEXTPAL_PROGRAM="${name}"
    TEXTPAL_USAGE="${P_USAGE}" TEXTPAL_SUMMARY="${P_SUMMARY}")
endfunction()

# textpal_host_link(TARGET): a host executable linked as every program is.
function(textpal_host_link name)
  if(TEXTPAL_STATIC)
    # Static: no dynamic loader or shared libraries to map, so a
    # command-line program starts about as fast as /bin/true; static-pie
    # keeps the random load address all the same.
    target_link_options(${name} PRIVATE -static-pie)
  endif()
endfunction()

function(textpal_program name)
  cmake_parse_arguments(P "" "STACK;USAGE;SUMMARY" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBRARIES})
  if(TEXTPAL_DOS)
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
  textpal_host_start(${name} USAGE "${P_USAGE}" SUMMARY "${P_SUMMARY}")
  textpal_host_link(${name})
endfunction()

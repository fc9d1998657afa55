# The engine's libraries on Windows: static MinGW-w64 builds of Debian's sources that
# scripts/setup-windows-libraries.sh keeps in a prefix of its own (WINDOWS_LIBRARIES), and
# Debian's MinGW-w64 zlib. Each becomes the imported target the Linux build takes from
# pkg-config or CMake's modules, so that the rest of the build names them alike. Every one is a
# static archive: the programs import system DLLs only.
set(WINDOWS_LIBRARIES "" CACHE PATH "The prefix of scripts/setup-windows-libraries.sh")
if(NOT EXISTS "${WINDOWS_LIBRARIES}/.complete")
    message(FATAL_ERROR "WINDOWS_LIBRARIES must name the prefix scripts/setup-windows-libraries.sh prints "
                        "(scripts/build-windows.sh passes it)")
endif()

# windows_library(TARGET ARCHIVE [DEFINITION] [DEPENDS target...])
function(windows_library target archive)
    cmake_parse_arguments(ARG "" "DEFINITION" "DEPENDS" ${ARGN})
    if(NOT EXISTS "${archive}")
        message(FATAL_ERROR "${archive} is missing: run scripts/setup-windows-libraries.sh again")
    endif()
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${archive}")
    target_include_directories(${target} SYSTEM INTERFACE "${WINDOWS_LIBRARIES}/include")
    if(ARG_DEFINITION)
        # The static builds' headers would otherwise declare their functions as DLL imports.
        target_compile_definitions(${target} INTERFACE ${ARG_DEFINITION})
    endif()
    if(ARG_DEPENDS)
        target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()

# The static zlib.a, never the import library beside it; its header is the cross compiler's own.
windows_library(ZLIB::ZLIB "${CMAKE_FIND_ROOT_PATH}/lib/libz.a")
windows_library(PkgConfig::LIBDEFLATE "${WINDOWS_LIBRARIES}/lib/libdeflate.a")
windows_library(EXPAT::EXPAT "${WINDOWS_LIBRARIES}/lib/libexpat.a" DEFINITION XML_STATIC)
windows_library(PkgConfig::LIBZIP "${WINDOWS_LIBRARIES}/lib/libzip.a" DEFINITION ZIP_STATIC DEPENDS ZLIB::ZLIB advapi32)
windows_library(pugixml::pugixml "${WINDOWS_LIBRARIES}/lib/libpugixml.a")

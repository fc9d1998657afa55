# Windows: delay-import libraries, made at configure time by the cross binutils' dlltool from
# the lists of functions in cmake/delay_load/<dll>.def. A program linked with one loads that
# system DLL at its first call into it instead of at its start. The program without Word calls
# none of the COM, window and shell DLLs, and under Wine loading them (user32 and gdi32 start
# Wine's font configuration, bcrypt loads GnuTLS) costs more than the rest of the program's start.
#   delay_load_library(<dll>) defines the imported target <dll>_delay.
find_program(MINGW_DLLTOOL NAMES ${MINGW_PREFIX}-dlltool REQUIRED)

function(delay_load_library dll)
    set(definition ${PROJECT_SOURCE_DIR}/cmake/delay_load/${dll}.def)
    set(archive ${CMAKE_BINARY_DIR}/delay_load/lib${dll}_delay.a)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${definition})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delay_load)
    execute_process(COMMAND ${MINGW_DLLTOOL} --input-def ${definition} --dllname ${dll}.dll --output-delaylib ${archive}
                    RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dlltool could not make ${archive}: ${error}")
    endif()
    add_library(${dll}_delay STATIC IMPORTED GLOBAL)
    set_target_properties(${dll}_delay PROPERTIES IMPORTED_LOCATION ${archive})
endfunction()

foreach(dll ole32 oleaut32 shell32 user32 gdi32 bcrypt)
    delay_load_library(${dll})
endforeach()

# select_platform_variants(SOURCES): a source ending in _windows.cpp takes the place of the one
# without it in the Windows build and is left out of every other; SOURCES (a list variable of
# absolute paths) is changed in place.
function(select_platform_variants sources)
    set(selected ${${sources}})
    list(FILTER selected EXCLUDE REGEX "_windows\\.cpp$")
    if(WIN32)
        set(variants ${${sources}})
        list(FILTER variants INCLUDE REGEX "_windows\\.cpp$")
        foreach(variant ${variants})
            string(REGEX REPLACE "_windows\\.cpp$" ".cpp" replaced ${variant})
            list(REMOVE_ITEM selected ${replaced})
            list(APPEND selected ${variant})
        endforeach()
    endif()
    set(${sources} ${selected} PARENT_SCOPE)
endfunction()

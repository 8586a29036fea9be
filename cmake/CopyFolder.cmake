# cmake -DFROM=<folder> -DTO=<folder> -P CopyFolder.cmake: copies what FROM holds into TO,
# writing only the files whose contents differ, so a build copies only what changed.
file(GLOB_RECURSE files RELATIVE "${FROM}" "${FROM}/*")
foreach(file IN LISTS files)
    if(NOT file STREQUAL ".content-stamp")
        configure_file("${FROM}/${file}" "${TO}/${file}" COPYONLY)
    endif()
endforeach()

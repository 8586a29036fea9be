# cmake -DFROM=<folder> -DTO=<folder> -P CopyFolder.cmake: copies what FROM holds into TO,
# writing only the files whose contents differ, so a build copies only what changed. An
# archive of the install's base/, maps/ or games/ that FROM no longer holds goes from TO.
foreach(kind base maps games)
    file(GLOB old_archives RELATIVE "${TO}/${kind}" "${TO}/${kind}/*")
    foreach(archive IN LISTS old_archives)
        if(NOT EXISTS "${FROM}/${kind}/${archive}")
            file(REMOVE_RECURSE "${TO}/${kind}/${archive}")
        endif()
    endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE "${FROM}" "${FROM}/*")
foreach(file IN LISTS files)
    if(NOT file STREQUAL ".content-stamp")
        configure_file("${FROM}/${file}" "${TO}/${file}" COPYONLY)
    endif()
endforeach()

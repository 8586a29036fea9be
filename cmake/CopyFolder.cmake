# cmake -DFROM=<folder> -DTO=<folder> -P CopyFolder.cmake: copies what FROM holds into TO;
# files whose copy has the same time stamp are left alone, so a build copies only what changed.
file(COPY "${FROM}/" DESTINATION "${TO}" PATTERN ".content-stamp" EXCLUDE)

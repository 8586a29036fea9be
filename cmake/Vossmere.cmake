# Shared build settings and the two helpers every subsystem uses:
#   vx_library(<folder> [NAME <name>] SOURCES ... [DEPS ...])
#                                               -> static library vx_<folder> (or vx_<name>,
#                                                  for a folder that holds two libraries)
#   vx_program(<name> SOURCES ... [DEPS ...])  -> one of the programs, with a copy of the
#                                                  stand-in engine install beside it
#   vx_test(<name> SOURCES ... [DEPS ...] [GUI] [LOCK <resource>])
#                                               -> GoogleTest executable registered with CTest;
#                                                  tests sharing a LOCK never run at once (the
#                                                  X server's one pointer, for instance)

find_package(wxWidgets 3.2 REQUIRED COMPONENTS net core base)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(GTest)
include(GoogleTest)

add_library(vx_wx INTERFACE)
target_include_directories(vx_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(vx_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(vx_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(vx_wx INTERFACE ${wxWidgets_LIBRARIES} Threads::Threads)

add_library(vx_warnings INTERFACE)
target_compile_options(vx_warnings INTERFACE -Wall -Wextra)
# Source paths in log lines are relative to the source tree.
target_compile_options(vx_warnings INTERFACE "-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
target_compile_definitions(vx_warnings INTERFACE VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

if(VX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

function(vx_library folder)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
    if(ARG_NAME)
        set(name "${ARG_NAME}")
    else()
        string(REPLACE "-" "_" name "${folder}")
    endif()
    add_library(vx_${name} STATIC ${ARG_SOURCES})
    target_include_directories(vx_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(vx_${name} PUBLIC vx_wx ${ARG_DEPS} PRIVATE vx_warnings)
endfunction()

# A program runs on the stand-in engine install when no engine is installed: the engine
# search looks beside the executable after the system's folders, so every build puts a
# copy of the install there (kept up to date file by file), whatever the working folder.
function(vx_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} vx_warnings)
    add_custom_target(${name}_standin
        COMMAND ${CMAKE_COMMAND} -DFROM=${VX_STANDIN_DIR} -DTO=$<TARGET_FILE_DIR:${name}>
                -P ${CMAKE_SOURCE_DIR}/cmake/CopyFolder.cmake
        COMMENT "Placing the stand-in engine beside ${name}"
        VERBATIM)
    add_dependencies(${name}_standin vx_standin)
    add_dependencies(${name} ${name}_standin)
    # The translation helper looks for the languages' catalogues in "locale" beside the
    # program: the folder is there even while no catalogue is.
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${name}>/locale
        VERBATIM)
endfunction()

# Leak detection is off for GUI tests: GTK and fontconfig keep allocations for the
# process lifetime that LeakSanitizer reports as leaks.
function(vx_test name)
    cmake_parse_arguments(ARG "GUI" "LOCK" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI)
        target_link_libraries(${name} PRIVATE vx_test_main_gui)
        # Each run, the listing included, gets an X server of its own: windows and the
        # pointer of tests running side by side never meet.
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/own-display)
        set(leaks 0)
    else()
        target_link_libraries(${name} PRIVATE vx_test_main)
        set(leaks 1)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} vx_warnings GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE VX_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
    set(lock)
    if(ARG_LOCK)
        set(lock RESOURCE_LOCK ${ARG_LOCK})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        # One value per property: a list would be split into further property names.
        PROPERTIES
            ENVIRONMENT "ASAN_OPTIONS=detect_leaks=${leaks}:abort_on_error=0"
            ENVIRONMENT_MODIFICATION "UBSAN_OPTIONS=set:print_stacktrace=1:halt_on_error=1"
            ${lock})
endfunction()

# vx_embed(<target> <stem> FILES ...): compiles the files into the target as byte arrays
# declared in the generated header "<stem>.h" (found on the target's include path).
function(vx_embed target stem)
    cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${stem})
    add_custom_command(
        OUTPUT ${out}.h ${out}.cpp
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${out} "-DFILES=${ARG_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
        DEPENDS ${ARG_FILES} ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
        COMMENT "Embedding ${stem}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out}.cpp ${out}.h)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/embedded)
endfunction()

# The fuzzing configuration (scripts/run-fuzz sets it up in a build folder of its own): clang
# with coverage for libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer on everything
# built, so the libraries the targets link are instrumented too. Only the targets are built.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (libFuzzer): configure with CMAKE_CXX_COMPILER=clang++")
endif()
if(VX_SANITIZE)
    message(FATAL_ERROR "VX_BUILD_FUZZ brings its own sanitizers: configure it without VX_SANITIZE")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

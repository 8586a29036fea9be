# The demo's release key pair, made once per build folder with the openssl tool: the demo
# server signs its release with the private half (never part of the sources), the build's
# defaults name the public half as "/Update/PublicKey" (64 hex digits).
set(VX_DEMO_RELEASE_KEY_FILE ${CMAKE_BINARY_DIR}/demo-release-key.pem)
set(VX_DEMO_RELEASE_PUBLIC_KEY "")
find_program(VX_OPENSSL_TOOL openssl)
if(VX_OPENSSL_TOOL)
    if(NOT EXISTS ${VX_DEMO_RELEASE_KEY_FILE})
        execute_process(COMMAND ${VX_OPENSSL_TOOL} genpkey -algorithm ed25519 -out ${VX_DEMO_RELEASE_KEY_FILE}
                        RESULT_VARIABLE key_failed OUTPUT_QUIET ERROR_QUIET)
    endif()
    execute_process(COMMAND ${VX_OPENSSL_TOOL} pkey -in ${VX_DEMO_RELEASE_KEY_FILE} -pubout -outform DER
                            -out ${CMAKE_BINARY_DIR}/demo-release-key.pub.der
                    RESULT_VARIABLE public_failed OUTPUT_QUIET ERROR_QUIET)
    if(public_failed EQUAL 0)
        # The DER form ends with the 32 key bytes.
        file(READ ${CMAKE_BINARY_DIR}/demo-release-key.pub.der der HEX)
        string(LENGTH "${der}" der_length)
        if(der_length GREATER_EQUAL 64)
            math(EXPR key_start "${der_length} - 64")
            string(SUBSTRING "${der}" ${key_start} 64 VX_DEMO_RELEASE_PUBLIC_KEY)
        endif()
    endif()
endif()
if(VX_DEMO_RELEASE_PUBLIC_KEY STREQUAL "")
    message(WARNING "No demo release key (the openssl tool is missing): the demo's update cannot be installed")
endif()

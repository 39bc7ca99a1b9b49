# velonix_add_test(name SOURCES ... LIBS ...)
# Registers one Qt Test program with CTest: offscreen platform, a timeout, and
# the fixtures folder handed over in VELONIX_FIXTURES.
function(velonix_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE velonix_options Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELONIX_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures;LC_ALL=C.UTF-8")
endfunction()

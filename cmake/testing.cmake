# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# Tests check the English texts: the programs they start take their language from the
# environment, so the tests run under an English locale whatever the developer's is. (The
# GoogleTest tests that start programs set it themselves: gtest_discover_tests of CMake 3.25
# cannot pass more than one variable.)
set(QM_TEST_LOCALE "LC_ALL=C.UTF-8;LANG=C.UTF-8;LANGUAGE=")
# Per-user data (save journals) stays in the build folder, never in the home. (The GoogleTest
# tests that start programs give them a data folder of their own.)
set(QM_TEST_DATA "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data-home")

# qm_add_gtest(name SOURCES... LIBS...): a GoogleTest executable, registered test by test.
function(qm_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    qm_target_defaults(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# qm_add_qtest(name SOURCES... LIBS...): a QtTest executable run headless.
function(qm_add_qtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    qm_target_defaults(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;${QM_TEST_LOCALE};${QM_TEST_DATA}")
endfunction()

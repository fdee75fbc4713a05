# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# The Windows build of the GUI-free part: the tag store and its GoogleTest tests, cross-built
# with cmake/mingw-w64.cmake and run under wine. Qt for mingw is not packaged by Debian, so the
# Qt-based core cannot be built this way. scripts/windows-test.sh wraps this file in a
# two-line project and runs it; QM_ROOT is the repository.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(PROJECT_SOURCE_DIR ${QM_ROOT})
include(${QM_ROOT}/cmake/warnings.cmake)
option(QM_WERROR "Treat warnings as errors" OFF)
# Code may ask for this to build its Windows branches only.
add_compile_definitions(UNICODE _UNICODE)

add_subdirectory(${QM_ROOT}/tagstore ${CMAKE_BINARY_DIR}/tagstore)

# GoogleTest from Debian's source package, built with the same compiler.
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

enable_testing()
add_library(qm_test_avi STATIC ${QM_ROOT}/tests/support/avi_builder.cpp)
target_link_libraries(qm_test_avi PUBLIC qm_tagstore)
qm_target_defaults(qm_test_avi)

# The tag store tests that use no POSIX calls of their own (the others set permission bits,
# make links, fork or start Linux tools).
set(_qm_tests ${QM_ROOT}/tests/tagstore)
add_executable(tagstore_tests_win
    ${_qm_tests}/riff/chunk_map_test.cpp
    ${_qm_tests}/info/info_list_test.cpp
    ${_qm_tests}/info/code_page_test.cpp
    ${_qm_tests}/reelcap_ctrl_test.cpp
    ${_qm_tests}/robustness_windows_test.cpp)
target_link_libraries(tagstore_tests_win PRIVATE qm_tagstore qm_test_avi GTest::gtest
                                                 GTest::gtest_main)
qm_target_defaults(tagstore_tests_win)
add_test(NAME tagstore_tests_win COMMAND tagstore_tests_win)
set_tests_properties(tagstore_tests_win PROPERTIES TIMEOUT 900)

# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# Robustness tests of the tag store: earlier fuzz findings, faults, kills, huge files, files
# changed by others. The regression test runs the fuzzers' own checks, compiled here without
# the libFuzzer entry point.
set(_qm_fuzz ${PROJECT_SOURCE_DIR}/fuzz)
qm_add_gtest(robustness_regress_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/robustness_regress_test.cpp
        ${_qm_fuzz}/fuzz_support.cpp
        ${_qm_fuzz}/memory_file_ops.cpp
        ${_qm_fuzz}/chunk_map_fuzz.cpp
        ${_qm_fuzz}/command_line_fuzz.cpp
        ${_qm_fuzz}/info_list_fuzz.cpp
        ${_qm_fuzz}/template_engine_fuzz.cpp
        ${_qm_fuzz}/write_reread_fuzz.cpp
        ${_qm_fuzz}/tag_table_fuzz.cpp
        ${_qm_fuzz}/journal_fuzz.cpp
    LIBS qm_core qm_tagstore)
target_compile_definitions(robustness_regress_test PRIVATE
    QM_FUZZ_NO_ENTRY QM_REGRESS_DIR="${PROJECT_SOURCE_DIR}/tests/data/regress")
set_target_properties(robustness_regress_test PROPERTIES AUTOMOC OFF)

add_library(qm_robustness_support STATIC ${CMAKE_CURRENT_LIST_DIR}/robustness_support.cpp)
qm_target_defaults(qm_robustness_support)
target_link_libraries(qm_robustness_support PUBLIC qm_test_avi)
set_target_properties(qm_robustness_support PROPERTIES AUTOMOC OFF)

qm_add_gtest(robustness_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/robustness_huge_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/crash_kill_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/robustness_changed_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/robustness_fault_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/robustness_race_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/robustness_windows_test.cpp
    LIBS qm_tagstore qm_test_avi qm_robustness_support)
set_target_properties(robustness_test PROPERTIES AUTOMOC OFF)

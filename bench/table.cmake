# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
find_package(benchmark REQUIRED)

# quillmark-cli export and import over 10,000 small AVI files in a temporary folder: time per
# run and the tool's peak memory. QM_TABLE_BENCH_FILES sets the number of files.
if(TARGET quillmark-cli)
    add_executable(table_bench ${CMAKE_CURRENT_LIST_DIR}/table_bench.cpp)
    target_link_libraries(table_bench PRIVATE qm_core qm_test_avi benchmark::benchmark)
    qm_target_defaults(table_bench)
    add_dependencies(table_bench quillmark-cli)
    target_compile_definitions(table_bench PRIVATE QM_CLI_PATH="$<TARGET_FILE:quillmark-cli>")
endif()

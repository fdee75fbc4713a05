# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
find_package(benchmark REQUIRED)

# Folder browser figures over 10,000 AVI files written to a temporary folder: reading and
# merging the tags of a whole selection, and listing the folder.
add_executable(browser_bench ${CMAKE_CURRENT_LIST_DIR}/browser_bench.cpp)
target_link_libraries(browser_bench PRIVATE qm_core qm_test_avi benchmark::benchmark)
qm_target_defaults(browser_bench)

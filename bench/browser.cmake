# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
find_package(benchmark REQUIRED)

# Folder browser figures over 10,000 AVI files written to a temporary folder: reading and
# merging the tags of a whole selection, and listing the folder.
add_executable(browser_bench ${CMAKE_CURRENT_LIST_DIR}/browser_bench.cpp)
target_link_libraries(browser_bench PRIVATE qm_core qm_test_avi benchmark::benchmark)
qm_target_defaults(browser_bench)

# The same read as the main window does it, with the progress window on screen. Run with
# QT_QPA_PLATFORM=offscreen (or under a display).
add_executable(browser_window_bench ${CMAKE_CURRENT_LIST_DIR}/browser_window_bench.cpp)
target_link_libraries(browser_window_bench PRIVATE qm_gui qm_test_support qm_test_avi
                      benchmark::benchmark)
qm_target_defaults(browser_window_bench)

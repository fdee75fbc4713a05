# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# Reading many files several at once: show and export on slow storage (a delay per open and per
# read) and on the real disk, warm and cold. read_ahead_bench.sh makes the files and runs
# exiftool over them for comparison.
add_executable(read_ahead_bench ${CMAKE_CURRENT_LIST_DIR}/read_ahead_bench.cpp)
target_link_libraries(read_ahead_bench PRIVATE qm_core)
qm_target_defaults(read_ahead_bench)

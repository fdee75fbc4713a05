# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
find_package(benchmark REQUIRED)

# A batch and its undo on slow storage: file operations that wait per flush and per open, and
# count them, beside the figures of the real disk with and without flushes. It writes to a
# temporary folder.
add_executable(slow_media_bench ${CMAKE_CURRENT_LIST_DIR}/slow_media_bench.cpp)
target_link_libraries(slow_media_bench PRIVATE qm_core qm_test_avi benchmark::benchmark)
qm_target_defaults(slow_media_bench)

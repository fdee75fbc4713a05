# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
find_package(benchmark REQUIRED)

# What the save journal costs: a batch over 1,000 files with and without it, the journal's bytes
# per file, and an undo of the batch. It writes to a temporary folder.
add_executable(undo_journal_bench ${CMAKE_CURRENT_LIST_DIR}/undo_journal_bench.cpp)
target_link_libraries(undo_journal_bench PRIVATE qm_core qm_test_avi benchmark::benchmark)
qm_target_defaults(undo_journal_bench)

# The fixture of undo_history_bench.sh: many files and the journals of several batches over them.
add_executable(undo_history_fixture ${CMAKE_CURRENT_LIST_DIR}/undo_history_fixture.cpp)
target_link_libraries(undo_history_fixture PRIVATE qm_core qm_test_avi)
qm_target_defaults(undo_history_fixture)

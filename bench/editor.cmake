# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
find_package(benchmark REQUIRED)

# Preview refreshes over 10,000 rows. Run with QT_QPA_PLATFORM=offscreen; it writes 10,000
# small AVI files to a temporary folder (made with ffmpeg when it is installed).
add_executable(editor_preview_bench ${CMAKE_CURRENT_LIST_DIR}/editor_preview_bench.cpp)
target_link_libraries(editor_preview_bench PRIVATE qm_gui qm_test_avi benchmark::benchmark)
qm_target_defaults(editor_preview_bench)

# A batch save over the same files from the edit dialog's "Start!", from the save loop painting
# after every file, and from quillmark-cli set. Run with QT_QPA_PLATFORM=offscreen.
add_executable(editor_save_bench ${CMAKE_CURRENT_LIST_DIR}/editor_save_bench.cpp)
target_link_libraries(editor_save_bench PRIVATE qm_gui qm_test_support qm_test_avi
                      benchmark::benchmark)
qm_target_defaults(editor_save_bench)
if(TARGET quillmark-cli)
    add_dependencies(editor_save_bench quillmark-cli)
endif()
target_compile_definitions(editor_save_bench PRIVATE QM_CLI_PATH="$<TARGET_FILE:quillmark-cli>")

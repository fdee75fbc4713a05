# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# Tests of the tag editor's dialogs and of the logic under them.
qm_add_gtest(editor_core_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/clearing_question_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/edit_save_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/history_list_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/preview_model_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/preview_refresh_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/refresh_scheduler_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/template_guard_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/edit_layout_test.cpp
    LIBS qm_core qm_test_support qm_test_avi Qt6::Test)

qm_add_qtest(edit_tags_dlg_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_tags_dlg_test.cpp
    LIBS qm_gui qm_test_support qm_test_avi)

qm_add_qtest(edit_tags_dlg_tokens_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_tags_dlg_tokens_test.cpp
    LIBS qm_gui qm_test_support)

qm_add_qtest(edit_tags_dlg_german_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_tags_dlg_german_test.cpp
    LIBS qm_gui qm_translations qm_test_support)

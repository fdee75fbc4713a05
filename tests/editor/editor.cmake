# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# Tests of the tag editor's dialogs and of the logic under them.
qm_add_qtest(progress_wnd_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/progress_wnd_test.cpp
    LIBS qm_gui)

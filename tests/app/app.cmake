# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
qm_add_gtest(app_core_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
    LIBS qm_core qm_test_support)

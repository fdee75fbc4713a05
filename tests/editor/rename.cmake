# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# Tests of new names from templates, tags from names by patterns, and the rename plan.
qm_add_gtest(rename_core_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/rename_template_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/rename_plan_test.cpp
    LIBS qm_core)

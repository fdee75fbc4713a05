# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
qm_add_gtest(template_engine_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/template_engine_test.cpp
    LIBS qm_core)

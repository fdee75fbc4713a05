# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
qm_add_fuzzer(template_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/template_engine_fuzz.cpp
    LIBS qm_core)

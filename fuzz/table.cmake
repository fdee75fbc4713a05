# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
qm_add_fuzzer(tag_table SOURCES ${CMAKE_CURRENT_LIST_DIR}/tag_table_fuzz.cpp LIBS qm_core)

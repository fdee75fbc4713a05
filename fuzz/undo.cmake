# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
qm_add_fuzzer(journal SOURCES ${CMAKE_CURRENT_LIST_DIR}/journal_fuzz.cpp LIBS qm_core)

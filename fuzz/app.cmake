# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
qm_add_fuzzer(command_line SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_line_fuzz.cpp LIBS qm_core)

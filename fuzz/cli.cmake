# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
if(TARGET qm_cli)
    target_compile_options(qm_cli PRIVATE -fsanitize=fuzzer-no-link)
    qm_add_fuzzer(cli_arguments SOURCES ${CMAKE_CURRENT_LIST_DIR}/cli_arguments_fuzz.cpp
        LIBS qm_cli)
endif()

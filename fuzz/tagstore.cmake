# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
foreach(_target chunk_map info_list write_reread)
    qm_add_fuzzer(${_target}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/${_target}_fuzz.cpp
                ${CMAKE_CURRENT_LIST_DIR}/memory_file_ops.cpp
        LIBS qm_tagstore)
endforeach()

# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# Tag store figures: reading a folder of AVI files, writing tags into large files.
# Run bench/tagstore_bench.sh, which makes the files and compares with other tools.
add_executable(tagstore_bench ${CMAKE_CURRENT_LIST_DIR}/tagstore_bench.cpp)
target_link_libraries(tagstore_bench PRIVATE qm_tagstore)
qm_target_defaults(tagstore_bench)
set_target_properties(tagstore_bench PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

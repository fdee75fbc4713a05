# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
find_package(benchmark REQUIRED)

add_executable(template_engine_bench ${CMAKE_CURRENT_LIST_DIR}/template_engine_bench.cpp)
target_link_libraries(template_engine_bench PRIVATE qm_core benchmark::benchmark
                      benchmark::benchmark_main)
qm_target_defaults(template_engine_bench)

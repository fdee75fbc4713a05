# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# Warning level, text-conversion rules and include root shared by every target of the project.
function(qm_target_defaults target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)
    if(QM_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# Every option that "quillmark-cli --help" prints is in the manual page and in each shell
# completion, and none of them offers an option the help does not know, so they cannot drift
# apart. Run with -DCLI=<tool> -DMAN_PAGE=<page source> -DCOMPLETIONS=<script;script...>.

execute_process(COMMAND ${CLI} --help
    OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "quillmark-cli --help failed (${status})")
endif()

# qm_long_options(var text): the sorted, distinct --options named in text.
function(qm_long_options var text)
    string(REGEX MATCHALL "--[a-z][a-z-]*[a-z]" found "${text}")
    list(REMOVE_DUPLICATES found)
    list(SORT found)
    set(${var} "${found}" PARENT_SCOPE)
endfunction()

qm_long_options(from_help "${help}")
list(LENGTH from_help count)
if(count LESS 10)
    message(FATAL_ERROR "only ${count} options found in the help text: ${from_help}")
endif()

file(READ ${MAN_PAGE} page)
# roff writes a hyphen as \-.
string(REPLACE "\\-" "-" page "${page}")
set(documents "manual page")
set(texts_0 "${page}")
foreach(script IN LISTS COMPLETIONS)
    file(READ ${script} text)
    get_filename_component(name ${script} NAME)
    if(name MATCHES "[.]fish$")
        # fish names a long option as "-l name" in its complete commands.
        string(REGEX MATCHALL "\ncomplete [^\n]*" text "${text}")
        string(REGEX REPLACE " -l ([a-z])" " --\\1" text "${text}")
    endif()
    list(LENGTH documents index)
    list(APPEND documents "completion ${name}")
    set(texts_${index} "${text}")
endforeach()

set(faults "")
set(index 0)
foreach(document IN LISTS documents)
    qm_long_options(listed "${texts_${index}}")
    math(EXPR index "${index} + 1")
    set(missing ${from_help})
    list(REMOVE_ITEM missing ${listed})
    set(extra ${listed})
    list(REMOVE_ITEM extra ${from_help})
    if(missing)
        string(APPEND faults "\n  the ${document} lacks ${missing}")
    endif()
    if(extra)
        string(APPEND faults "\n  the ${document} offers ${extra}, which --help does not name")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "quillmark-cli's options and their documents differ:${faults}")
endif()
message(STATUS "${count} options agree: ${from_help}")

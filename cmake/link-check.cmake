# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern

# qm_check_project_links(): fails the configure step when a target links one of our own
# libraries (qm_*) that this combination of options does not define. CMake would otherwise
# hand the unknown name to the linker as -lqm_..., and the fault would only show at link time,
# in a combination nobody built. Call it once, after every add_subdirectory().
function(qm_check_project_links)
    set(_dirs ${CMAKE_SOURCE_DIR})
    while(_dirs)
        list(POP_FRONT _dirs _dir)
        get_property(_subdirs DIRECTORY ${_dir} PROPERTY SUBDIRECTORIES)
        list(APPEND _dirs ${_subdirs})
        get_property(_targets DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(_target IN LISTS _targets)
            get_target_property(_type ${_target} TYPE)
            set(_links "")
            if(NOT _type STREQUAL "INTERFACE_LIBRARY")
                get_target_property(_links ${_target} LINK_LIBRARIES)
            endif()
            get_target_property(_interface ${_target} INTERFACE_LINK_LIBRARIES)
            foreach(_lib IN LISTS _links _interface)
                if(_lib MATCHES "^qm_[A-Za-z0-9_]+$" AND NOT TARGET ${_lib})
                    message(SEND_ERROR "${_target} links ${_lib}, which is not built with "
                                       "these options (QM_TESTS=${QM_TESTS} "
                                       "QM_BENCH=${QM_BENCH} QM_FUZZ=${QM_FUZZ})")
                endif()
            endforeach()
        endforeach()
    endwhile()
endfunction()

# The layers of src/, each one library that links only the layers below it. A layer's sources see only its own
# folder and the folders of the layers below (each layer's folder is offered alone, through a link in the build
# tree), so that an include that runs upward fails to build. The seams of docs/architecture.md are the exceptions: a
# .cpp file that the table names sees every layer. scripts/check-includes reads the same order and table.

# Each layer, lowest first, with the layers it stands on.
set(STAGE_LAYERS platform core base net config services ui battle shell bindings pack)
set(stage_below_core platform)
set(stage_below_base core)
set(stage_below_net base)
set(stage_below_config base)
set(stage_below_services net config)
set(stage_below_ui services)
set(stage_below_battle ui)
set(stage_below_shell battle)
set(stage_below_bindings shell)
set(stage_below_pack bindings)

# Sets `out` to every .cpp file below the given folders.
function(stage_sources out)
    list(TRANSFORM ARGN APPEND "/*.cpp")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
    set(${out} ${files} PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/architecture.md)
file(STRINGS ${CMAKE_SOURCE_DIR}/docs/architecture.md seam_rows REGEX "^\\| `src/[^`]+\\.cpp` \\|")
set(STAGE_SEAMS "")
foreach(row ${seam_rows})
    string(REGEX REPLACE "^\\| `(src/[^`]+\\.cpp)` \\|.*" "${CMAKE_SOURCE_DIR}/\\1" seam "${row}")
    list(APPEND STAGE_SEAMS ${seam})
endforeach()

# STAGE_BELOW_ALL_<layer>: every layer below, lowest first. STAGE_VIEW_<layer>: the include folders that the
# layer's sources see, its own and those of every layer below.
foreach(layer ${STAGE_LAYERS})
    set(root ${CMAKE_BINARY_DIR}/layers/${layer})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
    set(all "")
    foreach(below ${stage_below_${layer}})
        list(APPEND all ${STAGE_BELOW_ALL_${below}} ${below})
    endforeach()
    list(REMOVE_DUPLICATES all)
    set(STAGE_BELOW_ALL_${layer} ${all})
    set(STAGE_VIEW_${layer} ${root})
    foreach(below ${all})
        list(APPEND STAGE_VIEW_${layer} ${CMAKE_BINARY_DIR}/layers/${below})
    endforeach()
endforeach()
set(STAGE_VIEW_ALL ${STAGE_VIEW_pack})

# The precompiled standard headers, made once and used by every layer.
add_library(stage_precompiled OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled.cpp)
target_link_libraries(stage_precompiled PUBLIC stage_libraries)
target_precompile_headers(stage_precompiled PRIVATE ${STAGE_COMMON_HEADERS})

foreach(layer ${STAGE_LAYERS})
    stage_sources(sources src/${layer})
    if(layer STREQUAL "pack")
        # The packer's work apart from its main(), so that tests make packages with the real thing; and the binding
        # layer's scripts, built into the packer, which adds them to every package.
        list(FILTER sources EXCLUDE REGEX "/src/pack/main\\.cpp$")
        file(GLOB_RECURSE binding_scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lua/*.lua)
        set(embedded_scripts ${CMAKE_BINARY_DIR}/generated/binding_scripts.cpp)
        add_custom_command(OUTPUT ${embedded_scripts}
            COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/lua -DOUT=${embedded_scripts}
                    -P ${CMAKE_SOURCE_DIR}/cmake/embed_scripts.cmake
            DEPENDS ${binding_scripts} ${CMAKE_SOURCE_DIR}/cmake/embed_scripts.cmake)
        list(APPEND sources ${embedded_scripts})
    endif()
    # Object libraries, because components and asset types register themselves from files that nothing else names.
    add_library(stage_${layer} OBJECT ${sources})
    target_include_directories(stage_${layer} PUBLIC ${CMAKE_BINARY_DIR}/layers/${layer})
    if(layer STREQUAL "platform")
        target_link_libraries(stage_platform PUBLIC stage_libraries)
    endif()
    foreach(below ${stage_below_${layer}})
        target_link_libraries(stage_${layer} PUBLIC stage_${below})
    endforeach()
    target_precompile_headers(stage_${layer} REUSE_FROM stage_precompiled)
    foreach(seam ${STAGE_SEAMS})
        if(seam IN_LIST sources)
            set_property(SOURCE ${seam} TARGET_DIRECTORY stage_${layer} APPEND PROPERTY
                INCLUDE_DIRECTORIES ${STAGE_VIEW_ALL})
        endif()
    endforeach()
endforeach()

# What a program links: the objects of every layer of the client, or of the client and the packer, with the system's
# libraries. They bring no include folders: a program says what it sees with stage_see.
add_library(stage_client INTERFACE)
add_library(stage_client_and_packer INTERFACE)
foreach(layer ${STAGE_LAYERS})
    if(NOT layer STREQUAL "pack")
        target_sources(stage_client INTERFACE $<TARGET_OBJECTS:stage_${layer}>)
    endif()
    target_sources(stage_client_and_packer INTERFACE $<TARGET_OBJECTS:stage_${layer}>)
endforeach()
target_link_libraries(stage_client INTERFACE stage_libraries)
target_link_libraries(stage_client_and_packer INTERFACE stage_libraries)
foreach(layer ${STAGE_LAYERS})
    add_dependencies(stage_client stage_${layer})
endforeach()

# The target's sources see `layer` and the layers below it.
function(stage_see target layer)
    target_include_directories(${target} PRIVATE ${STAGE_VIEW_${layer}})
endfunction()

# Of the target's sources below `folder`, a file in a layer's subfolder sees that layer and the ones below (tests
# and benchmarks mirror src/), and the packer, the tool that their fixtures make packages with; every other file sees
# every layer.
function(stage_see_by_folder target folder)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE file)
        cmake_path(IS_PREFIX folder "${file}" NORMALIZE inside)
        set(view ${STAGE_VIEW_ALL})
        if(inside)
            cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${folder} OUTPUT_VARIABLE relative)
            string(REGEX MATCH "^[a-z_]+/" top "${relative}")
            string(REPLACE "/" "" top "${top}")
            if(top IN_LIST STAGE_LAYERS)
                set(view ${STAGE_VIEW_${top}} ${CMAKE_BINARY_DIR}/layers/pack)
            endif()
        endif()
        set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY INCLUDE_DIRECTORIES ${view})
    endforeach()
endfunction()

# A program for each layer that links its objects with those of the layers below and nothing above: a call into a
# later layer (through a declaration written by hand, say) fails to link, as an include of one fails to compile.
# A layer that holds a seam of docs/architecture.md links with every layer. `stage-layers` makes them all; the
# programs and the tests are made after them.
add_custom_target(stage-layers)
foreach(layer ${STAGE_LAYERS})
    add_executable(stage-layer-${layer} ${CMAKE_SOURCE_DIR}/cmake/layer_check_main.cpp)
    target_sources(stage-layer-${layer} PRIVATE $<TARGET_OBJECTS:stage_${layer}>)
    set(linked ${STAGE_BELOW_ALL_${layer}})
    foreach(seam ${STAGE_SEAMS})
        if(seam MATCHES "^${CMAKE_SOURCE_DIR}/src/${layer}/")
            set(linked ${STAGE_LAYERS})
            list(REMOVE_ITEM linked ${layer})
        endif()
    endforeach()
    foreach(below ${linked})
        target_sources(stage-layer-${layer} PRIVATE $<TARGET_OBJECTS:stage_${below}>)
    endforeach()
    target_link_libraries(stage-layer-${layer} PRIVATE stage_libraries)
    set_target_properties(stage-layer-${layer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-checks)
    add_dependencies(stage-layers stage-layer-${layer})
endforeach()

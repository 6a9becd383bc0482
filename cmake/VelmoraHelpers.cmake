# Shared build settings and helpers for Velmora's targets.

# Compiler warnings (and sanitizers when asked for) for one of our own targets.
function(velmora_set_target_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
                                             -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
    if(VELMORA_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

if(VELMORA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# velmora_add_library(name SOURCES ... LINKS ...): a static core library rooted at the source tree.
function(velmora_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    velmora_set_target_options(${name})
endfunction()

# velmora_embed_table(target TABLE file.tsv SYMBOL kName COLUMNS kind,kind,...)
# Compiles a UTF-8 table under knowledge/data into a GBK source file that becomes part of target.
# Column kinds: hanzi (one two-byte GBK character), int (a decimal integer), text (anything).
function(velmora_embed_table target)
    cmake_parse_arguments(ARG "" "TABLE;SYMBOL;COLUMNS" "" ${ARGN})
    get_filename_component(stem ${ARG_TABLE} NAME_WE)
    set(input ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_TABLE})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/generated/${stem}.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND velmora-tablegen table --input ${input} --output ${output} --symbol ${ARG_SYMBOL}
                --columns ${ARG_COLUMNS}
        DEPENDS velmora-tablegen ${input}
        COMMENT "Compiling table ${ARG_TABLE}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()

# velmora_embed_texts(target TABLE file.tsv HEADER path/Name.h NAMESPACE ns)
# Turns a table of `name text` rows into a header of GBK string constants.
function(velmora_embed_texts target)
    cmake_parse_arguments(ARG "" "TABLE;HEADER;NAMESPACE" "" ${ARGN})
    set(input ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_TABLE})
    set(output ${CMAKE_BINARY_DIR}/generated/${ARG_HEADER})
    add_custom_command(
        OUTPUT ${output}
        COMMAND velmora-tablegen texts --input ${input} --output ${output} --namespace ${ARG_NAMESPACE}
        DEPENDS velmora-tablegen ${input}
        COMMENT "Compiling texts ${ARG_TABLE}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/generated>)
endfunction()

# velmora_embed_messages(target TABLE file.tsv HEADER path/Name.h NAMESPACE ns)
# Turns a table of `name text` rows into a header of UTF-8 string constants: the messages a user reads. Made by a
# CMake script, so that the text core, which the table compiler itself links, can use it too.
function(velmora_embed_messages target)
    cmake_parse_arguments(ARG "" "TABLE;HEADER;NAMESPACE" "" ${ARGN})
    set(input ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_TABLE})
    set(output ${CMAKE_BINARY_DIR}/generated/${ARG_HEADER})
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAMESPACE=${ARG_NAMESPACE}
                -P ${PROJECT_SOURCE_DIR}/cmake/EmbedMessages.cmake
        DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedMessages.cmake
        COMMENT "Compiling messages ${ARG_TABLE}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/generated>)
endfunction()

# velmora_add_gtest(name SOURCES ... LINKS ...): a GoogleTest program registered with CTest.
function(velmora_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} velmora_test_support GTest::gtest GTest::gtest_main)
    velmora_set_target_options(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Small helpers shared by the subsystem CMakeLists files.

# vt_set_options(target)
# The project's compiler options for one target of its own: the warnings,
# -Werror under VT_WERROR, AddressSanitizer and UndefinedBehaviorSanitizer
# under VT_SANITIZE. Every compiled target calls it (vt_check_options
# checks that).
function(vt_set_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(VT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VT_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  set_property(TARGET ${target} PROPERTY VT_OPTIONS_SET ON)
endfunction()

# vt_check_options([dir])
# A configure error for every library or executable under dir (default: the
# whole project) that did not get vt_set_options.
function(vt_check_options)
  set(dir ${CMAKE_SOURCE_DIR})
  if(ARGC GREATER 0)
    set(dir ${ARGV0})
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(done ${target} VT_OPTIONS_SET)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$" AND NOT done)
      message(SEND_ERROR "${target} (${dir}) has no vt_set_options(${target})")
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    vt_check_options(${child})
  endforeach()
endfunction()

# vt_expose_headers(target)
# The include root of a library under src/: a folder of the build tree that
# holds only the headers of the library's own folder, as links under the
# folder's path below src/ (include/vt_graphics/graphics/BitmapEx.h ->
# src/graphics/BitmapEx.h), added as the target's public include directory.
# A target sees the headers of what it links and nothing else, so an
# include from a library it does not link fails to compile. Called from the
# library's own CMakeLists.txt; the headers are those directly in its folder
# (console/recording and archive/codec are libraries of their own), and the
# glob re-runs the configure when one is added or removed.
function(vt_expose_headers target)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# vt_add_test(NAME SOURCES... LIBS lib... [LABELS label] [TIMEOUT seconds])
# One GoogleTest executable linked with the test kit (tests/common),
# registered test by test with CTest; each test gets the label and the
# timeout (600 s unless given). One label only: gtest_discover_tests splits
# a list of them.
# It sees the tests/ root and the headers of the libraries it links.
function(vt_add_test name)
  cmake_parse_arguments(ARG "" "LABELS;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vt_add_test(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  vt_set_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vt_testkit GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VT_BINARY_DIR="${CMAKE_BINARY_DIR}" VT_SHOW_DIR="${VT_SHOW_DIR}")
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND properties LABELS ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# vt_add_bench(NAME SOURCES... LIBS lib...)
# One benchmark program; it sees the headers of the libraries it links.
function(vt_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vt_set_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE
    VT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VT_BINARY_DIR="${CMAKE_BINARY_DIR}" VT_SHOW_DIR="${VT_SHOW_DIR}")
endfunction()

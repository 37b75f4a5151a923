# Helpers shared by the folders' CMake files.

# The sanitizer settings of every test and replay program CTest runs. Leak detection stays on.
# intercept_tls_get_addr=0: the sanitizer runtime's wrapper of __tls_get_addr misreads this C
# library's dynamic TLS blocks of libraries loaded with dlopen (the Qt platform plugin, the display
# server, Mesa's GL driver); the leak checker then scans a bogus range such as
# 0x7dcb-0x1800008ecd and dies with signal 11 after every test has passed. Whether it happens
# depends on the process's layout, so a program could pass when run by hand and fail under CTest.
# Without the interception the leak checker skips those TLS blocks; our own objects are not kept
# in dynamic TLS, so no leak of ours goes unseen.
set(VEK_SANITIZER_ENV
  "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
  "UBSAN_OPTIONS=print_stacktrace=1")

# vek_forms_added(<target> <forms...>)
# A Qt Designer form added since the last configuration: the form compiler of <target> (AUTOUIC)
# runs again, which it would not do by itself (its dependencies are the forms it saw last time),
# so that the new form's header is made in a build folder that existed before the form.
function(vek_forms_added target)
  string(JOIN "\n" forms_text ${ARGN})
  set(forms_seen ${CMAKE_CURRENT_BINARY_DIR}/${target}_forms_seen.txt)
  set(forms_seen_text "")
  if(EXISTS ${forms_seen})
    file(READ ${forms_seen} forms_seen_text)
  endif()
  if(NOT forms_seen_text STREQUAL forms_text)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  file(WRITE ${forms_seen} "${forms_text}")
endfunction()

# vek_test_folder(<name> LIBS <targets...> [ALONE <files...>])
# One GoogleTest executable for tests/<name>/, every *.cpp of the folder and of
# its subfolders (which mirror the source folder's), registered with CTest as a
# whole. Shared fixtures sit at the folder's top and are included by name. The
# common test main gives each test a fresh VEK_HOME and the offscreen Qt platform.
# With VEK_UNITY_TESTS (the default) the test files are compiled eight to a unit: most of a test
# file's compile time goes to the project headers it shares with its neighbours. The files
# under ALONE keep a unit of their own, because their file-local helpers share a name with
# another file's; a new test file whose helpers collide goes there too, or renames them.
function(vek_test_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS;ALONE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  foreach(lib IN LISTS ARG_LIBS)
    if(NOT TARGET ${lib})
      message(STATUS "tests/${name}: ${lib} is not built yet, no tests")
      return()
    endif()
  endforeach()
  # Qt's test library names the folders of the program that links it in the compile flags, for a
  # lookup of test data the tests do not use: left there, a second checkout would miss the compiler
  # cache for every test file, as with the paths below.
  if(TARGET Qt6::Test)
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
  endif()
  string(REPLACE "/" "_" target "test_${name}")
  if(VEK_UNITY_TESTS)
    # The units name their files from the source folder (CMake's own units name them by absolute
    # path), so that a unit of a second checkout is the same text and the compiler cache serves it.
    set(alone "")
    foreach(file IN LISTS ARG_ALONE)
      list(APPEND alone ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
    set(compiled "")
    set(batched "")
    set(batch "")
    list(LENGTH sources count)
    set(index 0)
    set(unit 0)
    foreach(source IN LISTS sources)
      math(EXPR index "${index} + 1")
      if(source IN_LIST alone)
        list(APPEND compiled ${source})
      else()
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
        string(APPEND batch "#include \"${relative}\"\n")
        list(APPEND batched ${source})
      endif()
      list(LENGTH batched in_batch)
      if(in_batch EQUAL 8 OR (index EQUAL count AND in_batch GREATER 0))
        set(unit_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_units/unit_${unit}.cpp)
        file(CONFIGURE OUTPUT ${unit_file} CONTENT "${batch}" @ONLY)
        list(APPEND compiled ${unit_file})
        math(EXPR unit "${unit} + 1")
        set(batch "")
        set(batched "")
      endif()
    endforeach()
    add_executable(${target} ${compiled})
    # A unit includes its test files, so GCC takes their fixtures in anonymous namespaces for
    # types of a header used by the test classes; within one unit they are not.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  else()
    add_executable(${target} ${sources})
  endif()
  target_link_libraries(${target} PRIVATE vektestmain ${ARG_LIBS})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  vek_test_paths(${target} VEK_TEST_DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/data)
  add_test(NAME ${name} COMMAND ${target})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${VEK_SANITIZER_ENV}"
    TIMEOUT 900)
endfunction()

# vek_test_paths(<target> <NAME> <path> [<NAME> <path> ...])
# The folders, scripts and programs a test program finds by name. Each NAME becomes a macro that
# reads its path from a small source made for the target: written into the compile flags instead,
# a checkout's own paths would change the flags of every test file, and a second checkout would
# compile every one of them again rather than take it from the shared compiler cache.
function(vek_test_paths target)
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET args ${i} name)
    list(GET args ${j} value)
    set_property(TARGET ${target} APPEND PROPERTY VEK_TEST_PATHS "{\"${name}\", \"${value}\"}")
    target_compile_definitions(${target} PRIVATE "${name}=VekTestPath(\"${name}\")")
  endforeach()
  get_target_property(made ${target} VEK_TEST_PATHS_SOURCE)
  if(made)
    return()
  endif()
  # One source a program, made when the build files are written: it holds every path named for
  # the program, also those named after this call.
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp)
  set_property(TARGET ${target} PROPERTY VEK_TEST_PATHS_SOURCE ${source})
  file(GENERATE OUTPUT ${source} CONTENT
"// Made by CMake: where ${target} finds its data and programs in this build.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include \"test_paths.h\"
const char* VekTestPath(const char* name) {
  static const struct { const char* name; const char* path; } paths[] = {
    $<JOIN:$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},VEK_TEST_PATHS>>,,\n    >
  };
  for (const auto& entry : paths)
    if (std::strcmp(entry.name, name) == 0) return entry.path;
  std::fprintf(stderr, \"This test program was built without the path %s.\\n\", name);
  std::abort();
}
")
  target_sources(${target} PRIVATE ${source})
  set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_compile_options(${target} PRIVATE -include test_paths.h)
endfunction()

# vek_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# Google Benchmark executables: built with the tests, never run by CTest.
function(vek_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark benchmark::benchmark_main ${ARG_LIBS})
endfunction()

# Shared build rules: warnings, sanitizers, library and test helpers.
include_guard(GLOBAL)

find_package(PkgConfig REQUIRED)

set(VARNOQ_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin)

# Warnings for every target of ours.
function(varnoq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Instruments a target's own code with ASan + UBSan when the option is on.
function(varnoq_sanitize target)
  if(VARNOQ_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# Collects the sources of an area: every .cpp/.h below the given folders,
# except those in tests/ folders, which belong to the area's test program.
# varnoq_collect_sources(<out> <dir>... [EXCLUDE <regex>])
function(varnoq_collect_sources out)
  cmake_parse_arguments(C "" "EXCLUDE" "" ${ARGN})
  set(result)
  foreach(dir IN LISTS C_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h ${dir}/*.hpp)
    foreach(f IN LISTS found)
      if(f MATCHES "/tests/")
        continue()
      endif()
      if(C_EXCLUDE AND f MATCHES "${C_EXCLUDE}")
        continue()
      endif()
      list(APPEND result ${f})
    endforeach()
  endforeach()
  if(NOT result)
    # Keeps a library whose folders are still empty buildable.
    list(APPEND result ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Collects the *_test.cpp files (and helpers) of tests/ folders below the given folders.
# varnoq_collect_tests(<out> <dir>... [EXCLUDE <regex>])
function(varnoq_collect_tests out)
  cmake_parse_arguments(C "" "EXCLUDE" "" ${ARGN})
  set(result)
  foreach(dir IN LISTS C_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    foreach(f IN LISTS found)
      if(C_EXCLUDE AND f MATCHES "${C_EXCLUDE}")
        continue()
      endif()
      if(f MATCHES "/tests/")
        list(APPEND result ${f})
      endif()
    endforeach()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# varnoq_add_test(<name> SOURCES ... LIBS ... [UI] [TIMEOUT s])
# One GoogleTest program; every test in it becomes a CTest test.
# UI programs run offscreen with the software Qt Quick backend.
function(varnoq_add_test name)
  cmake_parse_arguments(T "UI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT VARNOQ_TESTS OR NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  if(NOT VARNOQ_UNITY_TESTS AND NOT name IN_LIST VARNOQ_UNITY_TEST_PROGRAMS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest)
  if(T_UI)
    target_link_libraries(${name} PRIVATE varnoq_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE varnoq_test_main)
  endif()
  varnoq_warnings(${name})
  if(NOT T_UI)
    varnoq_sanitize(${name})
  elseif(VARNOQ_SANITIZE)
    target_link_options(${name} PRIVATE -fsanitize=address,undefined)
  endif()
  # The environment (offscreen Qt, sanitizer settings) is set by the test
  # program's own main: CTest 3.25 flattens list-valued discovered properties.
  if(T_UI)
    set(label ui)
  else()
    set(label unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} TIMEOUT ${T_TIMEOUT})
endfunction()

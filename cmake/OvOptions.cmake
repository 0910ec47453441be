# Compile options shared by every target of the project: warnings, sanitizers.
add_library(ov_options INTERFACE)
target_compile_options(ov_options INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(ov_options INTERFACE -Wshadow=local)
else()
  target_compile_options(ov_options INTERFACE -Wshadow-uncaptured-local)
endif()
# A warning stops the build, so that none ever piles up.
if(OV_WERROR)
  target_compile_options(ov_options INTERFACE -Werror)
endif()

if(OV_SANITIZE)
  target_compile_options(ov_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(ov_options INTERFACE -fsanitize=address,undefined)
endif()

# ov_add_test(NAME SOURCES... [LIBS ...] [GUI]): one GoogleTest program, one CTest entry.
function(ov_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  find_package(GTest REQUIRED)
  target_link_libraries(${name} PRIVATE ${T_LIBS} ov_testsupport GTest::gtest GTest::gtest_main ov_options)
  add_test(NAME ${name} COMMAND ${name})
  set(env "OV_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# Coverage instrumentation for the fuzz targets reaches into every library they link.
if(OV_FUZZ)
  target_compile_options(ov_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Helpers shared by the folders of the project.

# quillet_unit_tests(NAME DIR [LIBS ...]): one test program per subsystem folder, made of
# the *_test.cpp files that sit beside the code they test; each test case runs as its
# own CTest test, so cases never share process state.
function(quillet_unit_tests name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QUILLET_MODULE=$<TARGET_FILE:quillet>")
endfunction()

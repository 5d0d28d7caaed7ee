# The program's modules (the desktop shell, the web process extension) sit next to the
# executable in the build, and in this folder of an installation, relative to its root.
set(KELU_MODULE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/kelutext)

# kelu_library(name SOURCES ... [LIBS ...]): a static library of one module, warnings on.
function(kelu_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KELU_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/native)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} PUBLIC ${ARG_PUBLIC_LIBS})
endfunction()

# kelu_test(name SOURCES ... [LIBS ...]): a GoogleTest program whose cases become ctest tests.
function(kelu_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KELU_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/native)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

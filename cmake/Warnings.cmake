# Our own code builds clean at -Wall -Wextra, with warnings as errors.
function(tarvenza_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

if(TARVENZA_SANITIZE)
  # Every report stops the program, so a test that trips one fails instead of passing with
  # the report lost in its output (GCC leaves float-cast-overflow outside "undefined").
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # GCC 12's instrumented <regex> trips a false -Wmaybe-uninitialized (GCC bug 105562).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

# The fuzz build instruments every library for coverage and both sanitizers; only the
# harnesses themselves link libFuzzer's driver (fuzz/CMakeLists.txt).
if(TARVENZA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TARVENZA_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# The presets build strictly. A plain configure (a developer's own build folder) skips
# listed sources that are not written yet, so work in progress elsewhere never blocks it.
option(TARVENZA_STRICT_SOURCES "Fail on listed sources that do not exist" OFF)
function(tarvenza_existing_sources out)
  set(found)
  foreach(src IN LISTS ARGN)
    if(TARVENZA_STRICT_SOURCES OR EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src} OR IS_ABSOLUTE ${src})
      list(APPEND found ${src})
    else()
      message(WARNING "skipping ${CMAKE_CURRENT_SOURCE_DIR}/${src}: not written yet")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A subsystem library, one folder of src/. Its headers are reachable only through the module:
# a target sees "world/terrain.h" only when it links tv_world, so an include that runs the wrong
# way does not build. DEPS are the modules (and libraries) its own headers need; PRIVATE_DEPS
# stay behind them.
function(tarvenza_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(REMOVE ${root}/${dir})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${dir} SYMBOLIC)
  tarvenza_existing_sources(sources ${M_SOURCES})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    tarvenza_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
  target_link_libraries(tarvenza_core INTERFACE ${name})
endfunction()

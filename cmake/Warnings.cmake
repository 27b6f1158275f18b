# Our own code builds clean at -Wall -Wextra, with warnings as errors.
function(tarvenza_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

if(TARVENZA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # GCC 12's instrumented <regex> trips a false -Wmaybe-uninitialized (GCC bug 105562).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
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

# A subsystem library: sources listed by its folder, public headers found from src/.
function(tarvenza_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  tarvenza_existing_sources(sources ${M_SOURCES})
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  tarvenza_warnings(${name})
  target_link_libraries(tarvenza_core INTERFACE ${name})
endfunction()

# Our own code builds clean at -Wall -Wextra, with warnings as errors.
function(tarvenza_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

if(TARVENZA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A subsystem library: sources listed by its folder, public headers found from src/.
function(tarvenza_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  tarvenza_warnings(${name})
  target_link_libraries(tarvenza_core INTERFACE ${name})
endfunction()

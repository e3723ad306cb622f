# How the program and its tests are built so that the build's cost grows gently with the code: the
# libraries are shared (a test links in milliseconds), mold links when it is there, and tests are compiled
# quickly. Precompiled headers do not pay here: loading one costs more system time than parsing saves.

option(BUILD_SHARED_LIBS "Build the program's libraries as shared libraries" ON)

find_program(LUMORA_MOLD mold)
if(LUMORA_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# QtTest names each test target's own folders in its definitions, which would make a clone at another path
# miss the compiler cache. The tests find their files through LUMORA_SOURCE_DIR.
get_target_property(test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
list(APPEND test_definitions QT_TESTCASE_BUILDDIR="." QT_TESTCASE_SOURCEDIR=".")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${test_definitions}")

# Tests are built for a quick build rather than for speed or a debugger: their time goes to waiting on
# databases, peers and windows.
set(lumora_test_compile_options -O1 -g0)

# lumora_quick_test_builds(<folder>)
# Every library and program under the folder that links QtTest gets the tests' options.
function(lumora_quick_test_builds folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY)$")
      lumora_links(${target} Qt6::Test uses_test)
      if(uses_test)
        target_compile_options(${target} PRIVATE ${lumora_test_compile_options})
      endif()
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    lumora_quick_test_builds(${subfolder})
  endforeach()
endfunction()

# Whether a target reaches a library through the libraries it links.
function(lumora_links target library result)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current STREQUAL library)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND pending ${interface})
    endif()
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND pending ${direct})
      endif()
    endif()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

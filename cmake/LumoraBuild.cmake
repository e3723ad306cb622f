# How the program and its tests are built so that the build's cost grows gently with the code: the
# libraries are shared (a test links in milliseconds), mold links when it is there, a target's files are
# compiled a few at a time as one unit (headers are parsed once per unit, not once per file), and tests are
# compiled quickly (tests/CMakeLists.txt). Precompiled headers do not pay here: loading one costs more system
# time than parsing saves. Each source file includes the moc output of its own header ("moc_<name>.cpp"), so
# that it is compiled in the source's unit rather than in a unit of its own that parses the Qt headers again.

# "Check" is the build the tests run on (scripts/test): the shipped build's code paths (NDEBUG) without
# optimisation or debug information, which costs less than half the compile time of RelWithDebInfo; the tests'
# time goes to databases, peers and windows, not to the program's own code.
set(CMAKE_C_FLAGS_CHECK "-O0 -DNDEBUG")
set(CMAKE_CXX_FLAGS_CHECK "-O0 -DNDEBUG")
set(CMAKE_MAP_IMPORTED_CONFIG_CHECK RelWithDebInfo Release None "")

set(CMAKE_UNITY_BUILD ON)
# Each unit parses the Qt headers anew, which costs as much as compiling a few of the project's files.
set(CMAKE_UNITY_BUILD_BATCH_SIZE 64)

option(BUILD_SHARED_LIBS "Build the program's libraries as shared libraries" ON)
# A symbol missing from a shared library fails its link, not the first test that loads it.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")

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

# Every target that runs moc runs it through moc-project-includes. Called once every target exists.
function(lumora_use_project_moc)
  get_target_property(moc Qt6::moc LOCATION)
  set(wrapper ${CMAKE_BINARY_DIR}/moc-project-includes)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc-project-includes.in ${wrapper} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
      endif()
    endforeach()
  endwhile()
endfunction()

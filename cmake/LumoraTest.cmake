# The tests of one folder are one executable, the folder's suite (suite_<folder path with _>), whose test
# files are compiled a few at a time as one unit like every target's. Each test file registers its test
# class (tests/support/main/TestMain.h) and each ctest entry runs `suite_<folder> <test file's name>`.

# The published standards the tests check files against: beside the checkout unless the environment or the
# cache names another folder.
if(DEFINED ENV{LUMORA_STANDARDS_DIR})
  set(standards_default "$ENV{LUMORA_STANDARDS_DIR}")
else()
  set(standards_default "${PROJECT_SOURCE_DIR}/../shared/standards")
endif()
set(LUMORA_STANDARDS_DIR "${standards_default}" CACHE PATH "Folder of the published standards the tests use")

# lumora_test_suite(<variable>): the suite of the calling folder, made on first use.
function(lumora_test_suite out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" folder "${folder}")
  set(suite suite_${folder})
  if(NOT TARGET ${suite})
    add_executable(${suite})
    target_link_libraries(${suite} PRIVATE lumora_testmain lumora_testsupport Qt6::Test)
  endif()
  set(${out} ${suite} PARENT_SCOPE)
endfunction()

# lumora_add_test(<name> SOURCES <files...> LIBS <targets...> [DB] [C_LOCALE_TOO] [TIMEOUT <s>])
# The first source registers the test class. A DB test runs once per database engine (label "db"); the
# others run once. Every test runs as a Norwegian till does, under nb_NO.UTF-8 in Oslo's time zone;
# C_LOCALE_TOO runs it a second time under the C locale (as <name>_clocale).
function(lumora_add_test name)
  cmake_parse_arguments(T "DB;C_LOCALE_TOO" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  lumora_test_suite(suite)
  get_target_property(known ${suite} SOURCES)
  foreach(source ${T_SOURCES})
    get_filename_component(source ${source} ABSOLUTE)
    if(NOT source IN_LIST known)
      target_sources(${suite} PRIVATE ${source})
      list(APPEND known ${source})
    endif()
  endforeach()
  target_link_libraries(${suite} PRIVATE ${T_LIBS})

  list(GET T_SOURCES 0 registering_source)
  get_filename_component(registered ${registering_source} NAME_WE)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(labels nodb)
  if(T_DB)
    set(labels db)
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen;TZ=Europe/Oslo;LUMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};LUMORA_STANDARDS_DIR=${LUMORA_STANDARDS_DIR}")
  set(runs ${name} nb_NO.UTF-8)
  if(T_C_LOCALE_TOO)
    list(APPEND runs ${name}_clocale C)
  endif()
  while(runs)
    list(POP_FRONT runs test locale)
    add_test(NAME ${test} COMMAND ${suite} ${registered})
    set_tests_properties(${test} PROPERTIES
      LABELS "${labels}"
      TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "${environment};LC_ALL=${locale}")
  endwhile()
endfunction()

# lumora_add_folder_tests(LIBS <targets...> [DB_LIBS <targets...>] [DB_TIMEOUT <s>])
# One test per tst_*.cpp of the calling folder; tst_db_*.cpp open a shop database and run once per engine
# (linked to DB_LIBS when given, else to LIBS).
function(lumora_add_folder_tests)
  cmake_parse_arguments(F "" "DB_TIMEOUT" "LIBS;DB_LIBS" ${ARGN})
  if(NOT F_DB_LIBS)
    set(F_DB_LIBS ${F_LIBS})
  endif()
  if(NOT F_DB_TIMEOUT)
    set(F_DB_TIMEOUT 900)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    if(name MATCHES "^tst_db_")
      lumora_add_test(${name} SOURCES ${source} LIBS ${F_DB_LIBS} DB TIMEOUT ${F_DB_TIMEOUT})
    else()
      lumora_add_test(${name} SOURCES ${source} LIBS ${F_LIBS})
    endif()
  endforeach()
endfunction()

# lumora_start_first(<test>...): tests of the calling folder that take longest. ctest starts tests of a higher
# cost first, so that these run beside the many short ones instead of on their own at the end of a run (a clean
# build has no timings of earlier runs to go by).
function(lumora_start_first)
  set_tests_properties(${ARGN} PROPERTIES COST 1000)
endfunction()

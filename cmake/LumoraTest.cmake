# lumora_add_test(<name> SOURCES <files...> LIBS <targets...> [DB] [TIMEOUT <s>])
# A DB test runs once per database engine (label "db"); the others run once.
function(lumora_add_test name)
  cmake_parse_arguments(T "DB" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} lumora_testsupport Qt6::Test)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(labels nodb)
  if(T_DB)
    set(labels db)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${labels}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LUMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};LUMORA_STANDARDS_DIR=${PROJECT_SOURCE_DIR}/../shared/standards")
endfunction()

# How the program and its tests are built so that the build's cost grows gently with the code: the
# libraries are shared (a test links in milliseconds), mold links when it is there, and the Qt headers are
# precompiled once for all libraries and programs and once for all tests.

option(BUILD_SHARED_LIBS "Build the program's libraries as shared libraries" ON)

find_program(LUMORA_MOLD mold)
if(LUMORA_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# A fallback from a precompiled header to the text of the headers would only show as a slow build.
add_compile_options(-Winvalid-pch)

# QtTest names each test target's own folders in its definitions, which would give every test a header set of
# its own and a clone at another path cache misses. The tests find their files through LUMORA_SOURCE_DIR.
get_target_property(test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
list(APPEND test_definitions QT_TESTCASE_BUILDDIR="." QT_TESTCASE_SOURCEDIR=".")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${test_definitions}")

# The headers most files of the program include; the umbrella headers would make a precompiled header so
# large that loading it costs more than parsing what a file needs.
set(lumora_program_headers <functional> <memory> <optional> <QString> <QStringList> <QDateTime> <QVariant>
  <QObject> <QList> <QDir> <QFile> <QFileInfo> <QByteArray> <QLocale> <QSqlQuery> <QWidget> <QPushButton>
  <QLabel> <QBoxLayout> <QLineEdit> <QApplication>)

# Tests are built for a quick build rather than for speed or a debugger: their time goes to waiting on
# databases, peers and windows.
set(lumora_test_compile_options -O1 -g0)

add_library(lumora_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/empty.cpp)
target_link_libraries(lumora_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network)
target_precompile_headers(lumora_pch PRIVATE ${lumora_program_headers})

add_library(lumora_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/empty.cpp)
target_link_libraries(lumora_test_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::Test)
target_compile_options(lumora_test_pch PRIVATE ${lumora_test_compile_options})
target_precompile_headers(lumora_test_pch PRIVATE <QtTest> <QPushButton> <QLabel> <QLineEdit> <QApplication>
  <functional> <memory> <optional>)

# The compiler cache would hash the whole precompiled header for every file that uses it, and would miss in
# every fresh build folder, since the compiler never writes the same header twice. It reads a checksum of the
# header's preprocessed text instead (ccache's pch_external_checksum).
function(lumora_checksum_precompiled_header pch)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${pch}.dir)
  set(preprocessed ${folder}/cmake_pch.preprocessed)
  add_custom_command(OUTPUT ${folder}/cmake_pch.hxx.gch.sum
    COMMAND ${CMAKE_CXX_COMPILER} "-D$<JOIN:$<TARGET_PROPERTY:${pch},COMPILE_DEFINITIONS>,;-D>"
      "-I$<JOIN:$<TARGET_PROPERTY:${pch},INCLUDE_DIRECTORIES>,;-I>" $<TARGET_PROPERTY:${pch},COMPILE_OPTIONS>
      ${CMAKE_CXX20_STANDARD_COMPILE_OPTION} -E -P -include ${folder}/cmake_pch.hxx ${folder}/cmake_pch.hxx.cxx
      -o ${preprocessed}
      -MD -MF ${preprocessed}.d -MT ${folder}/cmake_pch.hxx.gch.sum
    COMMAND ${CMAKE_COMMAND} -DPREPROCESSED=${preprocessed} -DSUM=${folder}/cmake_pch.hxx.gch.sum
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch/checksum.cmake
    DEPFILE ${preprocessed}.d
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${pch}_checksum DEPENDS ${folder}/cmake_pch.hxx.gch.sum)
  add_dependencies(${pch} ${pch}_checksum)
endfunction()
lumora_checksum_precompiled_header(lumora_pch)
lumora_checksum_precompiled_header(lumora_test_pch)

# lumora_share_precompiled_headers(<folder>)
# Every library and program under the folder that is built on the Qt widgets uses the shared headers: the
# tests' set (and the tests' options) where it links QtTest, the program's set otherwise.
function(lumora_share_precompiled_headers folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY)$")
      lumora_links(${target} Qt6::Widgets uses_widgets)
      lumora_links(${target} Qt6::Test uses_test)
      if(uses_widgets AND uses_test)
        target_compile_options(${target} PRIVATE ${lumora_test_compile_options})
        target_precompile_headers(${target} REUSE_FROM lumora_test_pch)
      elseif(uses_widgets)
        target_precompile_headers(${target} REUSE_FROM lumora_pch)
      endif()
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    lumora_share_precompiled_headers(${subfolder})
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

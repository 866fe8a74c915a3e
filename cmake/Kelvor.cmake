include(${CMAKE_CURRENT_LIST_DIR}/PodlahaDat.cmake)

# kelvor_library(name sources ...): a shared library of the program folder. The libraries are
# shared so that each test program links only its own code; a library must name every library
# it uses (the link refuses an undefined symbol), so they form no cycle.
function(kelvor_library name)
  add_library(${name} SHARED ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  set_property(GLOBAL APPEND PROPERTY KELVOR_KNIHOVNY ${name})
endfunction()

# kelvor_program(name [VERZE version] sources ...): the program, holding the code of every library
# added so far itself, compiled once for both; it links only what the libraries link from outside.
# Loaded as twenty shared libraries, the code cost each start an eighth of its instructions to
# bind their symbols, where in one executable they are bound when it is linked.
# With VERZE: the program as that version of it would be, for the package's upgrade test; only
# the sources that write the version in (KELVOR_VERSION) are compiled again, with that one.
function(kelvor_program name)
  cmake_parse_arguments(K "" "VERZE" "" ${ARGN})
  add_executable(${name} ${K_UNPARSED_ARGUMENTS})
  get_property(knihovny GLOBAL PROPERTY KELVOR_KNIHOVNY)
  set(vnejsi)
  foreach(k ${knihovny})
    set(vynech)
    if(K_VERZE)
      get_target_property(zdroje ${k} SOURCES)
      get_target_property(slozka ${k} SOURCE_DIR)
      foreach(z ${zdroje})
        get_filename_component(z ${z} ABSOLUTE BASE_DIR ${slozka})
        if(z MATCHES "\\.cpp$" AND EXISTS ${z})
          file(STRINGS ${z} verze REGEX "KELVOR_VERSION")
          if(verze)
            get_filename_component(jmeno ${z} NAME)
            list(APPEND vynech "/${k}\\.dir/(.*/)?${jmeno}\\.o$")
            target_sources(${name} PRIVATE ${z})
          endif()
        endif()
      endforeach()
    endif()
    if(vynech)
      list(JOIN vynech "|" vynech)
      target_sources(${name} PRIVATE $<FILTER:$<TARGET_OBJECTS:${k}>,EXCLUDE,${vynech}>)
    else()
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:${k}>)
    endif()
    get_target_property(l ${k} LINK_LIBRARIES)
    foreach(x ${l})
      if(NOT x IN_LIST knihovny)
        list(APPEND vnejsi ${x})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES vnejsi)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${vnejsi})
  # Qt's base libraries named first: at the start the loader seeks each symbol of every library
  # through the libraries in the order the program names them, and most symbols lie in these.
  # CMake would name each after the libraries that need it.
  target_link_options(${name} PRIVATE LINKER:--push-state,--no-as-needed $<TARGET_FILE:Qt6::Core>
                      $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> LINKER:--pop-state)
  if(K_VERZE)
    target_compile_definitions(${name} PRIVATE KELVOR_VERSION="${K_VERZE}")
  endif()
endfunction()

# kelvor_subsystem(name LIBS ...): one library from every source of the folder.
function(kelvor_subsystem name)
  cmake_parse_arguments(K "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  kelvor_library(${name} ${srcs})
  target_link_libraries(${name} PUBLIC ${K_LIBS})
endfunction()

# kelvor_data(name [SOURCES ...] LIBS ...): a data library on the floor, from the given sources
# or every source of the folder. It links Qt Core and Sql, the helpers and the floor libraries
# in LIBS, never a widget. Its sources may include only the floor's headers as they stand
# when it is added, so each data library is added after those it builds on; an edited source
# is checked again by the next build.
function(kelvor_data name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  if(K_SOURCES)
    list(TRANSFORM K_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  kelvor_library(${name} ${srcs})
  target_link_libraries(${name} PUBLIC KelvorHelpers Qt6::Sql ${K_LIBS})
  kelvor_podlaha(${srcs})
  get_property(povolene GLOBAL PROPERTY KELVOR_PODLAHA)
  foreach(src ${srcs})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    kelvor_kontrola_podlahy(${src} "${povolene}")
  endforeach()
endfunction()

# kelvor_podlaha(files ...): the headers among the files join the floor.
function(kelvor_podlaha)
  foreach(f ${ARGN})
    if(f MATCHES "\\.h$")
      get_filename_component(f ${f} ABSOLUTE)
      set_property(GLOBAL APPEND PROPERTY KELVOR_PODLAHA ${f})
    endif()
  endforeach()
endfunction()

# kelvor_tests(LIBS ...): one QtTest executable per tst_*.cpp of the folder, each a CTest test.
# A test runs offscreen, with its own settings and temporary folders. A test that uses the
# database fixture (includes TestDatabaze.h) is registered twice: <test> on SQLite and
# <test>_pg on PostgreSQL (KELVOR_TEST_ENGINE=postgres); the second is skipped when no test
# server is set up (scripts/pgtest sets one up, scripts/test runs under it). A test named in
# TLS (as tst_database) runs once more on the server as <test>_pgtls, its connections
# encrypted (PGSSLMODE=require: the server of scripts/pgtest offers TLS, its other tests do not
# ask for it). Fonts are looked up through tests/support/fonts.conf, so the generic
# sans-serif face is the program's own whatever the machine has. A long test named in PARTS
# as "tst_name:part1,part2" is registered once a part, <test>_<part> (and its _pg), the part
# in KELVOR_TEST_PART; the test runs only that part's rows, and all of them when run by hand.
function(kelvor_tests)
  cmake_parse_arguments(K "" "" "LIBS;TLS;PARTS" ${ARGN})
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  # The limit only catches a test that hangs: on a machine five times busier than its processors
  # the longest entries ran eight times their quiet time. QtTest's own limit of a function is
  # the same, not its five minutes.
  set(limit 600)
  set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/support/fonts.conf;QTEST_FUNCTION_TIMEOUT=${limit}000")
  foreach(src ${tests})
    get_filename_component(tn ${src} NAME_WE)
    set(target ${area}_${tn})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE testsupport ${K_LIBS} Qt6::Test)
    # Whether a test uses the fixture is read from its source, so an edit re-reads it.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    file(STRINGS ${src} fixture REGEX "#include [<\"]TestDatabaze\\.h[>\"]")
    set(parts "")
    foreach(p ${K_PARTS})
      if(p MATCHES "^${tn}:(.*)$")
        string(REPLACE "," ";" parts "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(NOT parts)
      set(parts "-")
    endif()
    foreach(part ${parts})
      if(part STREQUAL "-")
        set(name ${target})
        set(penv "${env}")
      else()
        set(name ${target}_${part})
        set(penv "${env};KELVOR_TEST_PART=${part}")
      endif()
      add_test(NAME ${name} COMMAND ${target})
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${penv}"
        TIMEOUT ${limit})
      if(fixture)
        add_test(NAME ${name}_pg COMMAND ${target})
        set_tests_properties(${name}_pg PROPERTIES
          ENVIRONMENT "${penv};KELVOR_TEST_ENGINE=postgres"
          SKIP_RETURN_CODE 77
          TIMEOUT ${limit})
        if(tn IN_LIST K_TLS)
          add_test(NAME ${name}_pgtls COMMAND ${target})
          set_tests_properties(${name}_pgtls PROPERTIES
            ENVIRONMENT "${penv};KELVOR_TEST_ENGINE=postgres;PGSSLMODE=require"
            SKIP_RETURN_CODE 77
            TIMEOUT ${limit})
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# The data floor: the data libraries and the floor of core see no widget. Their include path
# lacks Qt Widgets, Gui and Print Support, so <QWidget> does not compile there; this check
# catches what the path cannot: <QtWidgets/...> through Qt's own folder, and a header of
# the source tree that is not on the floor (the grid, the forms, helpers/Prompt.h).

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

# The source root, read where this file is included.
get_filename_component(KELVOR_KOREN ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

# Fails the configuration when the source Zdroj includes what a data source must not.
# Povolene: the headers on the floor (absolute paths); a quoted include is read from the
# source's folder first, then from the source root.
function(kelvor_kontrola_podlahy Zdroj Povolene)
  file(STRINGS ${Zdroj} radky REGEX "^[ \t]*#[ \t]*include")
  get_filename_component(slozka ${Zdroj} DIRECTORY)
  foreach(r ${radky})
    if(r MATCHES "<(QtWidgets|QtGui|QtPrintSupport)[/>]")
      message(FATAL_ERROR "${Zdroj}: ${r}: a data source includes no widget header")
    elseif(r MATCHES "\"([^\"]+)\"")
      set(h ${CMAKE_MATCH_1})
      if(EXISTS ${slozka}/${h})
        get_filename_component(cesta ${slozka}/${h} ABSOLUTE)
      else()
        get_filename_component(cesta ${KELVOR_KOREN}/${h} ABSOLUTE)
      endif()
      if(NOT cesta IN_LIST Povolene)
        message(FATAL_ERROR "${Zdroj}: ${r}: ${h} is not on the data floor")
      endif()
    endif()
  endforeach()
endfunction()

# Run as a script (cmake -DZDROJ=... -DPOVOLENE=<file of the floor's headers> -P ...): checks one source.
if(CMAKE_SCRIPT_MODE_FILE AND ZDROJ)
  file(STRINGS ${POVOLENE} povolene)
  kelvor_kontrola_podlahy(${ZDROJ} "${povolene}")
endif()

# The layer rule of docs/architecture.md, checked on every build: a source
# file of a layer includes headers of its own folder and of the folders
# below it, never one of a higher layer or of a sibling screen folder. The
# season's data (store/, fantasy/) may use only the toolkit headers that
# draw nothing. Any breach stops the build, naming the file and the header.
#
#   cmake -DSOURCE_DIR=<project root> -P scripts/check_layers.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: SOURCE_DIR is not set")
endif()

# Each folder and what it may include, bottom to top.
set(layers platform db ui store fantasy pick league update trans reports shell)
set(below_screens pick fantasy store db ui platform)
set(may_platform platform)
set(may_db db platform)
set(may_ui ui platform)
set(may_store store db ui platform)
set(may_fantasy fantasy store db ui platform)
set(may_pick ${below_screens})
set(may_league league ${below_screens})
set(may_update update ${below_screens})
set(may_trans trans ${below_screens})
set(may_reports reports ${below_screens})
set(may_shell shell league update trans reports ${below_screens})

# The toolkit headers the data layers may include: none of them draws.
set(data_layers store fantasy)
set(drawless_ui ui/text.h ui/alert_text.h ui/alert_codes.h ui/environment_settings.h ui/fatal_code.h)

set(breaches "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      # A header named without a folder is the including file's neighbour.
      if(NOT header MATCHES "/")
        continue()
      endif()
      string(REGEX REPLACE "/.*$" "" folder "${header}")
      set(allowed TRUE)
      if(NOT folder IN_LIST may_${layer})
        set(allowed FALSE)
      elseif(folder STREQUAL "ui" AND layer IN_LIST data_layers AND NOT header IN_LIST drawless_ui)
        set(allowed FALSE)
      elseif(header MATCHES "^platform/internal/" AND NOT layer STREQUAL "platform")
        set(allowed FALSE)
      endif()
      if(NOT allowed)
        list(APPEND breaches "  ${name} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaches)
  list(JOIN breaches "\n" text)
  message(FATAL_ERROR "Layer rule broken (see docs/architecture.md):\n${text}")
endif()

# Checks quillet.dll's tables as objdump -p shows them: the export table names
# ProcessKRIRequest alone, and every DLL it imports from comes with Windows, so the
# module needs nothing installed beside it. Prints both tables.
#   cmake -DOBJDUMP=<objdump> -DDLL=<quillet.dll> -P check_dll_tables.cmake

cmake_minimum_required(VERSION 3.25)

set(system_dlls advapi32.dll kernel32.dll msvcrt.dll ws2_32.dll)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed: ${status}")
endif()

# The export names follow the heading, one "[   n] Name" line each.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([ \t]+\\[ *[0-9]+\\] [^\n]+\n)*" table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
set(exports "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
  list(APPEND exports "${name}")
endforeach()
message(STATUS "exports: ${exports}")
if(NOT exports STREQUAL "ProcessKRIRequest")
  message(FATAL_ERROR "quillet.dll must export ProcessKRIRequest alone, not: ${exports}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
set(imports "")
foreach(line IN LISTS lines)
  string(SUBSTRING "${line}" 10 -1 name)
  list(APPEND imports "${name}")
endforeach()
message(STATUS "imports: ${imports}")
if(NOT imports)
  message(FATAL_ERROR "no import table found: not the objdump output expected")
endif()
foreach(name IN LISTS imports)
  string(TOLOWER "${name}" lower)
  if(NOT lower IN_LIST system_dlls)
    message(FATAL_ERROR "quillet.dll imports ${name}, which does not come with Windows")
  endif()
endforeach()

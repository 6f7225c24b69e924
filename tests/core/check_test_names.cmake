# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The CTest names of the GoogleTest cases are stable and readable: no value printed into them
# (a struct's bytes change from build to build), no blank or sign a shell or a -R pattern trips
# over, and every row of a parameterised suite named, not numbered.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} -N -L core
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" lines "${listing}")
set(bad)
set(named_rows 0)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
  if(NOT name MATCHES "^[A-Za-z0-9_./]+$")
    list(APPEND bad "${name}  (characters other than letters, digits, _ . /)")
  elseif(name MATCHES "\\.[A-Za-z0-9_]+/[0-9]+$")
    list(APPEND bad "${name}  (a row numbered, not named)")
  elseif(name MATCHES "\\.[A-Za-z0-9_]+/[A-Za-z0-9_]+$")
    set(named_rows 1)
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n  " bad)
  message(FATAL_ERROR "test names that change between builds or cannot be read:\n  ${bad}")
endif()
if(NOT named_rows)
  message(FATAL_ERROR "no named row of a parameterised suite in the listing:\n${listing}")
endif()

# The Debian package's two files under /usr/share/doc/PACKAGE, made from the sources'
# own: copyright, machine-readable (DEP-5), from LICENSE through copyright.in beside
# this file; changelog.Debian, in Debian's changelog format, from NEWS. The build runs
# it as cmake -DLICENSE=... -DNEWS=... -DPACKAGE=... -DVERSION=... -DREVISION=...
# -DMAINTAINER=... -DOUT_DIR=... -P this file, and gzips the changelog.
#
# NEWS holds one entry per release, newest first, each a line "PACKAGE VERSION
# (YYYY-MM-DD)" and then items: a line "* text", continued on lines indented by two
# spaces; blank lines may part them. Its first entry is the project's version.

# LICENSE: a title, "Copyright (c) YEARS HOLDER", a blank line, the licence's text.
file(READ ${LICENSE} license)
if(NOT license MATCHES "^[^\n]+\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "${LICENSE}: not a title, a copyright line and the licence's text")
endif()
set(COPYRIGHT "${CMAKE_MATCH_1}")
set(text "${CMAKE_MATCH_2}")
# A field's continuation lines start with a space; a blank line is " .".
string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " LICENSE_TEXT " ${text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${OUT_DIR}/copyright @ONLY)

# RFC 5322 date of YYYY-MM-DD at midnight UTC, as a changelog's trailer line has it.
function(rfc_date year month day out)
  math(EXPR m "${month}")
  math(EXPR d "${day}")
  if(m LESS 1 OR m GREATER 12 OR d LESS 1 OR d GREATER 31)
    message(FATAL_ERROR "${NEWS}: no date ${year}-${month}-${day}")
  endif()
  # The day of the week (0 Sunday), by Sakamoto's method.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${m} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(m LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${d}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

file(READ ${NEWS} rest)
set(changelog "")
set(line 1)
while(NOT rest STREQUAL "")
  if(NOT rest MATCHES "^${PACKAGE} ([0-9][0-9.]*[0-9]) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)\n")
    message(FATAL_ERROR "${NEWS}:${line}: not an entry's first line, \"${PACKAGE} VERSION (YYYY-MM-DD)\"")
  endif()
  set(version ${CMAKE_MATCH_1})
  rfc_date(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} date)
  if(changelog STREQUAL "" AND NOT version STREQUAL VERSION)
    message(FATAL_ERROR "${NEWS}: the first entry is ${version}, not this version, ${VERSION}")
  endif()
  string(LENGTH "${CMAKE_MATCH_0}" header_length)
  string(SUBSTRING "${rest}" ${header_length} -1 rest)
  math(EXPR line "${line} + 1")
  # The entry runs to the next line that starts with the package's name.
  string(FIND "${rest}" "\n${PACKAGE} " end)
  if(end EQUAL -1)
    set(body "${rest}")
    set(rest "")
  else()
    math(EXPR start "${end} + 1")
    string(SUBSTRING "${rest}" 0 ${start} body)
    string(SUBSTRING "${rest}" ${start} -1 rest)
  endif()
  if("\n${body}" MATCHES "\n([^* \n]|\\*[^ ]| [^ ])")
    message(FATAL_ERROR "${NEWS}: entry ${version} has a line that is not blank, \"* ...\" or indented by two")
  endif()
  string(REGEX MATCHALL "\n" newlines "${body}")
  list(LENGTH newlines count)
  math(EXPR line "${line} + ${count}")
  string(STRIP "${body}" body)
  if(NOT body MATCHES "^\\* ")
    message(FATAL_ERROR "${NEWS}: entry ${version} has no items")
  endif()
  # Every line of the changes two spaces in; blank lines stay empty.
  string(REGEX REPLACE "\n([^\n])" "\n  \\1" body "${body}")
  string(APPEND changelog "${PACKAGE} (${version}-${REVISION}) unstable; urgency=medium\n\n  ${body}\n\n"
                          " -- ${MAINTAINER}  ${date}\n")
  if(NOT rest STREQUAL "")
    string(APPEND changelog "\n")
  endif()
endwhile()
if(changelog STREQUAL "")
  message(FATAL_ERROR "${NEWS}: no entry")
endif()
file(WRITE ${OUT_DIR}/changelog.Debian "${changelog}")

# The Debian package of a build, made afresh in a scratch directory: exactly the two
# programs, the three gzipped manual pages, the copyright, the changelog and lintian's
# overrides under /usr, with their modes; a Depends on the ncurses runtime; nothing
# lintian calls an error or a warning; programs that still run, hardened as Debian
# builds and without the .comment section; pages that read back as written; the
# copyright that reads back as LICENSE and the changelog as NEWS.
# ctest runs it as cmake -DCPACK=... -DLINTIAN=... -DREADELF=... -DFORTIFIED=1|0
# -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -P this file.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB -B ${WORK_DIR} --config ${BUILD_DIR}/CPackConfig.cmake
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "(^|\n)-[^ ]+ [^\n]* \\./[^\n]*" lines "${listing}")
set(files)
foreach(line ${lines})
  string(REGEX REPLACE "^\n?([^ ]+) .* (\\./[^ ]+)$" "\\1 \\2" entry "${line}")
  list(APPEND files "${entry}")
endforeach()
list(SORT files)
set(expected
  "-rwxr-xr-x ./usr/bin/ledrep"
  "-rwxr-xr-x ./usr/bin/ledrik"
  "-rw-r--r-- ./usr/share/man/man1/ledrep.1.gz"
  "-rw-r--r-- ./usr/share/man/man1/ledrik.1.gz"
  "-rw-r--r-- ./usr/share/man/man5/ledrik.5.gz"
  "-rw-r--r-- ./usr/share/doc/ledrik/copyright"
  "-rw-r--r-- ./usr/share/doc/ledrik/changelog.Debian.gz"
  "-rw-r--r-- ./usr/share/lintian/overrides/ledrik")
list(SORT expected)
if(NOT files STREQUAL expected)
  string(REPLACE ";" "\n" files "${files}")
  message(FATAL_ERROR "the package holds:\n${files}\nlisting:\n${listing}")
endif()

execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
if(NOT depends MATCHES "(^|, )libncursesw6( |,|$)" OR NOT depends MATCHES "(^|, )libtinfo6( |,|\n|$)")
  message(FATAL_ERROR "Depends does not name the ncurses runtime: ${depends}")
endif()

# Info and pedantic tags are shown too, so a failure lists every tag.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info --pedantic ${debs}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian ${debs}: status ${rc}\n${out}${err}")
endif()

set(root ${WORK_DIR}/root)
execute_process(COMMAND dpkg-deb -x ${debs} ${root} COMMAND_ERROR_IS_FATAL ANY)
foreach(program ledrik ledrep)
  set(binary ${root}/usr/bin/${program})
  execute_process(COMMAND ${binary} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^${program} ")
    message(FATAL_ERROR "${program} --version from the package: status ${rc}, output '${out}'")
  endif()
  # Full RELRO (read-only after relocation, every symbol bound at start), the stack
  # protector's checks and, in an optimised build (FORTIFIED), the fortified calls';
  # no compiler notes.
  execute_process(COMMAND ${READELF} -W --sections --program-headers --dynamic --dyn-syms ${binary}
    OUTPUT_VARIABLE elf COMMAND_ERROR_IS_FATAL ANY)
  set(marks "GNU_RELRO" "\\(FLAGS\\) +BIND_NOW" " __stack_chk_fail(@|\n)")
  if(FORTIFIED)
    list(APPEND marks " __[a-z]+_chk(@|\n)")
  endif()
  foreach(mark ${marks})
    if(NOT elf MATCHES "${mark}")
      message(FATAL_ERROR "readelf finds no ${mark} in /usr/bin/${program} of the package")
    endif()
  endforeach()
  if(elf MATCHES "\\] \\.comment ")
    message(FATAL_ERROR "/usr/bin/${program} of the package keeps its .comment section")
  endif()
endforeach()
foreach(page man1/ledrik.1 man1/ledrep.1 man5/ledrik.5)
  execute_process(COMMAND gzip -dc ${root}/usr/share/man/${page}.gz OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  get_filename_component(name ${page} NAME)
  file(READ ${SOURCE_DIR}/man/${name} source)
  if(NOT text STREQUAL source)
    message(FATAL_ERROR "${page}.gz does not read back as man/${name}")
  endif()
endforeach()

# The copyright: the DEP-5 header, every file under LICENSE's copyright line, and the
# licence's text as a field's continuation lines (" ." a blank line).
set(doc ${root}/usr/share/doc/ledrik)
file(READ ${SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "\nCopyright \\(c\\) ([^\n]+)\n\n(.*)" license "${license}")
set(holder "${CMAKE_MATCH_1}")
set(license_text "${CMAKE_MATCH_2}")
file(READ ${doc}/copyright copyright)
string(FIND "${copyright}" "\nFiles: *\nCopyright: ${holder}\nLicense: Expat\n" files)
if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
   OR files EQUAL -1 OR NOT copyright MATCHES "\n\nLicense: Expat\n(.*)$")
  message(FATAL_ERROR "usr/share/doc/ledrik/copyright is not LICENSE's in DEP-5:\n${copyright}")
endif()
set(text "\n${CMAKE_MATCH_1}")
string(REPLACE "\n .\n" "\n\n" text "${text}")
string(REPLACE "\n .\n" "\n\n" text "${text}")
string(REPLACE "\n " "\n" text "${text}")
string(SUBSTRING "${text}" 1 -1 text)
if(NOT text STREQUAL license_text OR CMAKE_MATCH_1 MATCHES "(^|\n)[ \t]*\n.")
  message(FATAL_ERROR "the licence in usr/share/doc/ledrik/copyright does not read back as LICENSE's:\n${text}")
endif()

# The changelog: gzip -9n (no name, no time, the best compression), the package's
# version, read by dpkg without a warning, and its first entry NEWS's first.
file(READ ${doc}/changelog.Debian.gz header LIMIT 10 HEX)
if(NOT header STREQUAL "1f8b0800000000000203")
  message(FATAL_ERROR "changelog.Debian.gz is not gzip -9n: its header is ${header}")
endif()
execute_process(COMMAND gzip -dc ${doc}/changelog.Debian.gz OUTPUT_FILE ${WORK_DIR}/changelog COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-parsechangelog -l ${WORK_DIR}/changelog -S Version
  OUTPUT_VARIABLE version ERROR_VARIABLE err COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-deb -f ${debs} Version OUTPUT_VARIABLE package_version COMMAND_ERROR_IS_FATAL ANY)
if(NOT version STREQUAL package_version OR NOT err STREQUAL "")
  message(FATAL_ERROR "the changelog's version is ${version}, the package's ${package_version}\n${err}")
endif()
file(READ ${WORK_DIR}/changelog changelog)
file(READ ${SOURCE_DIR}/NEWS news)
string(REGEX REPLACE "^[^\n]+\n" "" news "${news}")
string(FIND "${news}" "\nledrik " end)
string(SUBSTRING "${news}" 0 ${end} news)
string(STRIP "${news}" news)
string(FIND "${changelog}" "\n\n -- " end)
string(SUBSTRING "${changelog}" 0 ${end} changes)
string(REGEX REPLACE "^[^\n]+\n\n" "" changes "${changes}")
string(REPLACE "\n  " "\n" changes "\n${changes}")
string(SUBSTRING "${changes}" 1 -1 changes)
if(NOT changes STREQUAL news)
  message(FATAL_ERROR "the changelog's first entry does not read back as NEWS's first:\n${changelog}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})

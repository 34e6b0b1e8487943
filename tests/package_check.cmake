# The Debian package of a build, made afresh in a scratch directory: exactly the two
# programs and the three gzipped manual pages under /usr, with their modes, a Depends
# on the ncurses runtime, programs that still run, hardened as Debian builds and
# without the .comment section, and pages that read back as written.
# ctest runs it as cmake -DCPACK=... -DREADELF=... -DFORTIFIED=1|0 -DBUILD_DIR=...
# -DSOURCE_DIR=... -DWORK_DIR=... -P this file.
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
  "-rw-r--r-- ./usr/share/man/man5/ledrik.5.gz")
list(SORT expected)
if(NOT files STREQUAL expected)
  string(REPLACE ";" "\n" files "${files}")
  message(FATAL_ERROR "the package holds:\n${files}\nlisting:\n${listing}")
endif()

execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
if(NOT depends MATCHES "(^|, )libncursesw6( |,|$)" OR NOT depends MATCHES "(^|, )libtinfo6( |,|\n|$)")
  message(FATAL_ERROR "Depends does not name the ncurses runtime: ${depends}")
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
file(REMOVE_RECURSE ${WORK_DIR})

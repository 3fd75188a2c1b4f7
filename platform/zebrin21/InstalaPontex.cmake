# Installs our stand-in of the transmission program for a try of the program by hand:
#   cmake -DBIBLIOTECAS=<folder with the built libraries> -DPASTA=<absolute folder> -P InstalaPontex.cmake
# copies libzebrin21.so, libveltnet07.so and libkorvid32.so into PASTA (rwxr-xr-x, as the program
# refuses libraries that others may write) and writes pon-tex.ini in $XDG_CONFIG_HOME (by default
# ~/.config) naming it, version 200701 unless VERSAO says otherwise. BIBLIOTECAS is the build folder
# or an installed program folder.
if(NOT BIBLIOTECAS OR NOT PASTA)
  message(FATAL_ERROR "Use: cmake -DBIBLIOTECAS=<libraries> -DPASTA=<folder> -P InstalaPontex.cmake")
endif()
if(NOT IS_ABSOLUTE "${PASTA}")
  message(FATAL_ERROR "PASTA must be an absolute folder: ${PASTA}")
endif()
# pon-tex.ini is 1252 text: a path of plain ASCII reads the same in it.
if(NOT PASTA MATCHES "^[ -~]+$" OR PASTA MATCHES "[\r\n]")
  message(FATAL_ERROR "PASTA must be plain ASCII: ${PASTA}")
endif()
if(NOT VERSAO)
  set(VERSAO 200701)
endif()

file(MAKE_DIRECTORY "${PASTA}")
file(CHMOD "${PASTA}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
foreach(nome libzebrin21.so libveltnet07.so libkorvid32.so)
  # Beside each other in an installed program folder, one folder each under platform/ in a build.
  file(GLOB achados LIST_DIRECTORIES false "${BIBLIOTECAS}/${nome}" "${BIBLIOTECAS}/platform/*/${nome}")
  if(NOT achados)
    message(FATAL_ERROR "${nome} not found under ${BIBLIOTECAS}")
  endif()
  list(GET achados 0 origem)
  file(COPY_FILE "${origem}" "${PASTA}/${nome}")
  file(CHMOD "${PASTA}/${nome}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endforeach()

if(DEFINED ENV{XDG_CONFIG_HOME} AND NOT "$ENV{XDG_CONFIG_HOME}" STREQUAL "")
  set(configuracao "$ENV{XDG_CONFIG_HOME}")
else()
  set(configuracao "$ENV{HOME}/.config")
endif()
file(MAKE_DIRECTORY "${configuracao}")
file(WRITE "${configuracao}/pon-tex.ini" "[Pon-Tex]\r\nVersao=${VERSAO}\r\nPath=${PASTA}\r\n")
message(STATUS "pon-tex.ini written in ${configuracao}, Path=${PASTA}")

cmake_minimum_required(VERSION 3.25)

# run.sh on a machine without a display says so in one line and gives a command that works as
# written, from wherever the user started it: where xvfb-run is missing (a fresh machine, where only
# setup.sh installs it) the tree's setup.sh first, building the programs and installing the package
# that brings xvfb-run; where it is there, xvfb-run alone. Run by ctest with
#   -DFONTES=<the source folder> -DPASTA=<a work folder of its own>
file(REMOVE_RECURSE ${PASTA})
file(MAKE_DIRECTORY ${PASTA}/sem ${PASTA}/com ${PASTA}/outra)

# A PATH of only what run.sh needs up to its line; the second one also has an xvfb-run.
foreach(comando bash dirname)
  find_program(caminho_${comando} ${comando} REQUIRED NO_CACHE)
  file(CREATE_LINK ${caminho_${comando}} ${PASTA}/sem/${comando} SYMBOLIC)
  file(CREATE_LINK ${caminho_${comando}} ${PASTA}/com/${comando} SYMBOLIC)
endforeach()
file(WRITE ${PASTA}/com/xvfb-run "#!/bin/sh\nexit 0\n")
file(CHMOD ${PASTA}/com/xvfb-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(falhas)
# What run.sh advises, started by that name from that folder with nothing but that PATH.
function(conselho Resultado Path Nome Pasta)
  execute_process(COMMAND /usr/bin/env -i PATH=${Path} ${Nome}
                  WORKING_DIRECTORY ${Pasta} RESULT_VARIABLE r OUTPUT_VARIABLE saida ERROR_VARIABLE erro)
  if(NOT r EQUAL 1 OR NOT saida STREQUAL "")
    set(${Resultado} "ended with ${r}, printing '${saida}'" PARENT_SCOPE)
    return()
  endif()
  set(inicio "run.sh: o Velt 2007 precisa de uma tela gráfica, e nenhuma foi encontrada (DISPLAY não está definido); numa máquina sem tela, xvfb-run dá uma tela virtual: ")
  string(LENGTH "${inicio}" n)
  string(SUBSTRING "${erro}" 0 ${n} comeco)
  if(NOT comeco STREQUAL inicio OR NOT erro MATCHES "\n$")
    set(${Resultado} "said '${erro}'" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${erro}" ${n} -1 comando)
  string(STRIP "${comando}" comando)
  set(${Resultado} "${comando}" PARENT_SCOPE)
endfunction()

# case | PATH | the name it is started by | from | the command it must give
set(casos
  "sem xvfb-run|${PASTA}/sem|./run.sh|${FONTES}|./setup.sh programas && xvfb-run -a ./run.sh"
  "sem xvfb-run, de outra pasta|${PASTA}/sem|${FONTES}/run.sh|${PASTA}/outra|${FONTES}/setup.sh programas && xvfb-run -a ${FONTES}/run.sh"
  "com xvfb-run|${PASTA}/com|./run.sh|${FONTES}|xvfb-run -a ./run.sh"
)
foreach(caso IN LISTS casos)
  string(REPLACE "|" ";" partes "${caso}")
  list(GET partes 0 nome)
  list(GET partes 1 path)
  list(GET partes 2 programa)
  list(GET partes 3 pasta)
  list(GET partes 4 esperado)
  conselho(dito ${path} ${programa} ${pasta})
  if(NOT dito STREQUAL esperado)
    list(APPEND falhas "${nome}: '${dito}', not '${esperado}'")
  endif()
endforeach()

# What the first command names is there and brings xvfb-run: setup.sh builds the targets it is given,
# "programas" is one of the tree's, and the xvfb package is among those it installs.
execute_process(COMMAND test -x ${FONTES}/setup.sh RESULT_VARIABLE executavel)
if(NOT executavel EQUAL 0)
  list(APPEND falhas "setup.sh is not an executable of the tree")
endif()
file(READ ${FONTES}/setup.sh setup)
if(NOT setup MATCHES "--target \"\\$@\"")
  list(APPEND falhas "setup.sh does not build the targets it is given")
endif()
string(REGEX MATCH "PACOTES=\\(([^)]*)\\)" pacotes "${setup}")
string(REGEX REPLACE "[ \t\r\n]+" ";" pacotes "${CMAKE_MATCH_1}")
if(NOT "xvfb" IN_LIST pacotes)
  list(APPEND falhas "setup.sh does not install xvfb, which brings xvfb-run")
endif()
file(GLOB listas ${FONTES}/CMakeLists.txt ${FONTES}/*/CMakeLists.txt)
set(alvo_programas FALSE)
foreach(lista IN LISTS listas)
  file(STRINGS ${lista} linhas REGEX "add_custom_target\\(programas[ )]")
  if(linhas)
    set(alvo_programas TRUE)
  endif()
endforeach()
if(NOT alvo_programas)
  list(APPEND falhas "no target 'programas' in the tree")
endif()

if(falhas)
  list(JOIN falhas "\n  " texto)
  message(FATAL_ERROR "run.sh without a display advises what does not work:\n  ${texto}")
endif()

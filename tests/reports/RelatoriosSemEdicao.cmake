cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../Inclusoes.cmake)

# The reports stand below the editing side: they link no editing library and include none of its
# headers, so that the main window and the wizards may print without the declaration's pages. Run
# by ctest with -DLIGACOES=<link libraries of reports> -DRELATORIOS=<reports folder>
# -DEDICAO=<editing folder>.
set(falhas)

foreach(ligacao IN LISTS LIGACOES)
  if(ligacao STREQUAL "editing")
    list(APPEND falhas "reports links ${ligacao}")
  endif()
endforeach()

file(GLOB cabecalhos_edicao RELATIVE ${EDICAO} ${EDICAO}/*.h)
file(GLOB fontes ${RELATORIOS}/*.h ${RELATORIOS}/*.cpp)
velt_inclusoes_proibidas(falhas fontes cabecalhos_edicao "")

if(falhas)
  list(JOIN falhas "\n  " texto)
  message(FATAL_ERROR "The reports reach into the editing side:\n  ${texto}")
endif()
message(STATUS "reports: no editing library, no editing header")

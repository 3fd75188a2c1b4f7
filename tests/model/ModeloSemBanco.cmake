cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../Inclusoes.cmake)

# The model stands apart from its store: it links no database client and no store library, its
# objects need no symbol of the client or of the store, and none of its sources includes a header
# of colecoes/ or db/. Run by ctest with
#   -DBIBLIOTECA=<libmodel.a> -DNM=<nm> -DLIGACOES=<link libraries of model> -DPASTA=<model folder>
set(falhas)

foreach(ligacao IN LISTS LIGACOES)
  if(ligacao MATCHES "fbclient|^banco$")
    list(APPEND falhas "model links ${ligacao}")
  endif()
endforeach()

execute_process(COMMAND ${NM} -C -u ${BIBLIOTECA} OUTPUT_VARIABLE indefinidos RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  list(APPEND falhas "${NM} failed on ${BIBLIOTECA}")
endif()
string(REPLACE "\n" ";" indefinidos "${indefinidos}")
foreach(simbolo IN LISTS indefinidos)
  # The client's entry points and interfaces, the database layer's classes (T...Fb) and the
  # collections'.
  if(simbolo MATCHES "fb_get_master_interface|isc_|Firebird::|T[A-Za-z]+Fb[^A-Za-z]|TColecao")
    list(APPEND falhas "libmodel.a needs ${simbolo}")
  endif()
endforeach()

file(GLOB cabecalhos_banco RELATIVE ${PASTA} ${PASTA}/colecoes/*.h ${PASTA}/db/*.h ${PASTA}/db/interno/*.h)
set(nomes)
foreach(c IN LISTS cabecalhos_banco)
  get_filename_component(nome ${c} NAME)
  list(APPEND nomes ${nome})
endforeach()
file(GLOB fontes ${PASTA}/*.h ${PASTA}/*.cpp)
velt_inclusoes_proibidas(falhas fontes nomes "^(db|colecoes)/")

if(falhas)
  list(JOIN falhas "\n  " texto)
  message(FATAL_ERROR "The model reaches into its store:\n  ${texto}")
endif()
message(STATUS "model: no database client, no store library, no store header")

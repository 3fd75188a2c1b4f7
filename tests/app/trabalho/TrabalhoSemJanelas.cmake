cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../Inclusoes.cmake)

# The program's file work stands without windows: it links no widget library and includes no header
# of the windows' folders, so that it runs and is tested without a display. Run by ctest with
# -DLIGACOES=<the libraries app_trabalho links, directly or through others> -DTRABALHO=<its folder>
# -DJANELAS=<folders of windows, separated by |>.
string(REPLACE "|" ";" JANELAS "${JANELAS}")
set(falhas)
foreach(ligacao IN LISTS LIGACOES)
  if(ligacao MATCHES "^(Qt6::Widgets|Qt6::PrintSupport|ui|reports|editing|app|app_comum)$")
    list(APPEND falhas "app_trabalho links ${ligacao}")
  endif()
endforeach()

set(cabecalhos_janelas)
foreach(pasta IN LISTS JANELAS)
  file(GLOB cabecalhos RELATIVE ${pasta} ${pasta}/*.h)
  list(APPEND cabecalhos_janelas ${cabecalhos})
endforeach()
file(GLOB fontes ${TRABALHO}/*.h ${TRABALHO}/*.cpp)
velt_inclusoes_proibidas(falhas fontes cabecalhos_janelas "^Q(Widget|Dialog|Label|Application|MessageBox|ProgressBar)")

if(falhas)
  list(JOIN falhas "\n  " texto)
  message(FATAL_ERROR "The program's file work reaches into the windows:\n  ${texto}")
endif()
message(STATUS "app_trabalho: no widget library, no window header")

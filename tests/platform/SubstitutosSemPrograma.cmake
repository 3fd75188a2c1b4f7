cmake_minimum_required(VERSION 3.25)

# No stand-in of an outside library, nor anything linked into one, depends on the program: what they
# share with it comes from platform/comum. Run by ctest with
#   -DLIGACOES=<the libraries the stand-ins link, directly or through others>
set(falhas)
foreach(ligacao IN LISTS LIGACOES)
  if(ligacao MATCHES "^(model|banco|ui|files|reports|editing|app|app_comum|app_trabalho|testsupport.*)$")
    list(APPEND falhas "a stand-in links ${ligacao}")
  endif()
endforeach()
if(falhas)
  list(JOIN falhas "\n" texto)
  message(FATAL_ERROR "${texto}")
endif()

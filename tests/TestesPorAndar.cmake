cmake_minimum_required(VERSION 3.25)

# A library's test program links that library and those below it, never one above: a widget test of
# the foundation, the reports or the declaration's pages reaches no window of the program, so that
# such a test cannot lean on them. Run by ctest with -DPROGRAMAS=<test programs> and, for each,
# -DLIGACOES_<program>=<the libraries it links, directly or through others> and
# -DACIMA_<program>=<the libraries above its floor>, each list separated by |.
string(REPLACE "|" ";" PROGRAMAS "${PROGRAMAS}")
set(falhas)
foreach(programa IN LISTS PROGRAMAS)
  string(REPLACE "|" ";" ligacoes "${LIGACOES_${programa}}")
  string(REPLACE "|" ";" acima "${ACIMA_${programa}}")
  foreach(ligacao IN LISTS ligacoes)
    if(ligacao IN_LIST acima)
      list(APPEND falhas "${programa} links ${ligacao}")
    endif()
  endforeach()
endforeach()
if(falhas)
  list(JOIN falhas "\n  " texto)
  message(FATAL_ERROR "A test program reaches above its floor:\n  ${texto}")
endif()
message(STATUS "test programs: none links a library above its floor")

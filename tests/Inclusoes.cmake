# What the layering checks share: the headers the sources of a folder include, by name.

# Appends to the list Falhas "<file> includes <header>" for every #include of the files Fontes whose
# header, by its name, is one of Proibidos or whose path matches the pattern Padrao (empty: none).
function(velt_inclusoes_proibidas Falhas Fontes Proibidos Padrao)
  set(achadas ${${Falhas}})
  foreach(fonte IN LISTS ${Fontes})
    file(STRINGS ${fonte} inclusoes REGEX "^#include [\"<]")
    foreach(inclusao IN LISTS inclusoes)
      string(REGEX REPLACE "^#include [\"<]([^\">]*)[\">].*" "\\1" caminho "${inclusao}")
      get_filename_component(nome ${caminho} NAME)
      if(nome IN_LIST ${Proibidos} OR (NOT Padrao STREQUAL "" AND caminho MATCHES "${Padrao}"))
        get_filename_component(arquivo ${fonte} NAME)
        list(APPEND achadas "${arquivo} includes ${caminho}")
      endif()
    endforeach()
  endforeach()
  set(${Falhas} ${achadas} PARENT_SCOPE)
endfunction()

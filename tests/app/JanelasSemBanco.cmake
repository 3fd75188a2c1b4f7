cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../Inclusoes.cmake)

# The program's windows ask and show: the forms of app/ (not app/comum, app/trabalho or
# app/programa) include no header of the database layer and hold no SQL, which lives in the store
# and in app/trabalho. Run by ctest with -DJANELAS=<app's folder> -DBANCO=<the database layer's folder>.
file(GLOB cabecalhos_banco RELATIVE ${BANCO} ${BANCO}/*.h)
file(GLOB fontes ${JANELAS}/*.h ${JANELAS}/*.cpp)
set(falhas)
velt_inclusoes_proibidas(falhas fontes cabecalhos_banco "^db/")

# A statement in a string literal: a select, insert, update or delete, or a from clause, as a word
# followed by a blank (texts and names of the windows never are).
set(comando "(^|[^a-z0-9_])(select|insert|update|delete|from)[ \t\r\n]")
foreach(fonte IN LISTS fontes)
  file(READ ${fonte} texto)
  # Comments may speak of statements; a quote as a character is no string.
  string(REGEX REPLACE "//[^\n]*" "" texto "${texto}")
  string(REGEX REPLACE "'\\\\?\"'" "''" texto "${texto}")
  string(REGEX MATCHALL "\"([^\"\\\\\n]|\\\\.)*\"" literais "${texto}")
  get_filename_component(arquivo ${fonte} NAME)
  foreach(literal IN LISTS literais)
    string(TOLOWER "${literal}" minusculo)
    if(minusculo MATCHES "${comando}")
      list(APPEND falhas "${arquivo} writes SQL: ${literal}")
    endif()
  endforeach()
endforeach()

if(falhas)
  list(JOIN falhas "\n  " texto)
  message(FATAL_ERROR "The windows hold database work:\n  ${texto}")
endif()
message(STATUS "app: no database header, no SQL in the windows")

# The dictionary the program ships beside its executable: Debian's American English
# word list (wamerican) in Windows-1252, each word followed by one blank.
set(QUILLMERE_WORD_LIST /usr/share/dict/american-english CACHE FILEPATH
    "Word list (one word a line, UTF-8) that the shipped dicc.dic is made from")

if(EXISTS ${QUILLMERE_WORD_LIST})
  add_executable(make_dictionary ${CMAKE_SOURCE_DIR}/tools/make_dictionary.cpp ${CMAKE_SOURCE_DIR}/src/common/ansi.cpp)
  target_include_directories(make_dictionary PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(make_dictionary PRIVATE Qt6::Core)
  # The converter runs at build time; it needs no sanitizer of its own.
  if(QUILLMERE_SANITIZE)
    target_compile_options(make_dictionary PRIVATE -fno-sanitize=all)
    target_link_options(make_dictionary PRIVATE -fno-sanitize=all)
  endif()

  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/dicc.dic
    COMMAND make_dictionary ${QUILLMERE_WORD_LIST} ${CMAKE_BINARY_DIR}/dicc.dic
    DEPENDS make_dictionary ${QUILLMERE_WORD_LIST}
    COMMENT "Making dicc.dic from ${QUILLMERE_WORD_LIST}"
    VERBATIM)
  add_custom_target(dictionary ALL DEPENDS ${CMAKE_BINARY_DIR}/dicc.dic)
  add_dependencies(quillmere dictionary)
else()
  message(WARNING "${QUILLMERE_WORD_LIST} not found (Debian package wamerican): "
                  "the build makes no dicc.dic")
endif()

# Fails when the module graph written in docs/architecture.md (the lines
# between "<!-- module graph -->" and "<!-- end module graph -->") is not the
# graph the build declares.
# Run as: cmake -DDOC=docs/architecture.md -DGRAPH=build/module_graph.txt -P CheckModuleGraph.cmake
file(READ "${DOC}" doc)
file(READ "${GRAPH}" built)
string(FIND "${doc}" "<!-- module graph -->" begin)
string(FIND "${doc}" "<!-- end module graph -->" end)
if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
  message(FATAL_ERROR "${DOC} has no <!-- module graph --> ... <!-- end module graph --> block")
endif()
string(LENGTH "<!-- module graph -->" skip)
math(EXPR begin "${begin} + ${skip}")
math(EXPR length "${end} - ${begin}")
string(SUBSTRING "${doc}" ${begin} ${length} block)
string(REPLACE "```" "" block "${block}")
string(STRIP "${block}" block)
string(STRIP "${built}" built)
if(NOT block STREQUAL built)
  message(FATAL_ERROR "The module graph in ${DOC} is not the one the build declares. As built:\n${built}\n\nIn the document:\n${block}")
endif()
